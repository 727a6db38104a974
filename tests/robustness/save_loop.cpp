// SPDX-License-Identifier: GPL-3.0-or-later
// Helper of kill_during_save_test.sh.
//   quorvane_save_loop write <file>   saves two complete layouts in turn, forever
//   quorvane_save_loop check <file>   prints which layout the file holds:
//                                     "none", "first" or "second"; exits 1 when
//                                     the file holds anything else
// Each turn saves "key1" then "key2" the way "Save Keys" does, through the
// real settings store, so a kill can land anywhere inside a save.
#include <QDir>
#include <QFileInfo>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "layout/default_layout.h"
#include "layout/layout_records.h"
#include "platform/ini_settings_store.h"
#include "settings/settings_store.h"

namespace quorvane {
namespace {

struct Records {
    std::string keys;
    std::string panels;
};

// The layout as built, and the same layout with every key shifted, resized and
// every third key hidden: two complete records that differ in every key.
Records layoutRecords(bool moved) {
    Records records;
    records.keys = encodeKeyLayout([moved](KeyIndex index) {
        ControlGeometry geometry = toControlGeometry(*builtGeometryOf(index));
        if (moved) {
            geometry.left += 15;
            geometry.top -= 30;
            geometry.width += 60;
            geometry.visible = index % 3 != 0;
        }
        return geometry;
    });
    std::array<PanelPlacement, kPanelCount> panels{};
    for (std::size_t i = 0; i < kPanelCount; ++i) {
        const float shift = moved ? 120.0f : 0.0f;
        panels[i] = {kBuiltPanelPositions[i].left + shift, kBuiltPanelPositions[i].top - shift, !moved};
    }
    records.panels = encodePanelLayout(panels);
    return records;
}

constexpr std::string_view kMissing = "\x01<missing>";

std::string stored(const SettingsStore& store, std::string_view key) {
    return store.read(kApplicationName, kLayoutSection, key, kMissing);
}

int writeForever(const QString& path) {
    const std::array<Records, 2> layouts{layoutRecords(false), layoutRecords(true)};
    IniSettingsStore store(path);
    // Start with the layout the file does not hold, so every save changes it.
    std::size_t next = stored(store, kKeyLayoutSettingKey) == layouts[0].keys ? 1 : 0;
    for (;;) {
        store.write(kApplicationName, kLayoutSection, kKeyLayoutSettingKey, layouts[next].keys);
        store.write(kApplicationName, kLayoutSection, kPanelLayoutSettingKey, layouts[next].panels);
        if (stored(store, kKeyLayoutSettingKey) != layouts[next].keys) {
            std::fprintf(stderr, "save did not land\n");
            return 2;
        }
        next = 1 - next;
    }
}

int check(const QString& path) {
    const std::array<Records, 2> layouts{layoutRecords(false), layoutRecords(true)};
    const QFileInfo file(path);
    const QStringList keptAside =
        file.dir().entryList({file.fileName() + QStringLiteral(".damaged-*")}, QDir::Files | QDir::Hidden);
    if (!keptAside.isEmpty()) {
        std::printf("a save found the file unreadable and kept it aside: %s\n", qPrintable(keptAside.join(u' ')));
        return 1;
    }
    if (!file.exists()) {
        std::printf("none\n");
        return 0;
    }
    const IniSettingsStore store(path);
    // Every version of the file ever written holds key1, so missing means unreadable.
    const std::string keys = stored(store, kKeyLayoutSettingKey);
    const std::string panels = stored(store, kPanelLayoutSettingKey);
    const bool panelsValid = panels == kMissing || panels == layouts[0].panels || panels == layouts[1].panels;
    if (keys == layouts[0].keys && panelsValid) {
        std::printf("first\n");
        return 0;
    }
    if (keys == layouts[1].keys && panelsValid) {
        std::printf("second\n");
        return 0;
    }
    std::printf("neither layout: key1 is %zu bytes (%s), key2 is %s\n", keys.size(),
                keys == kMissing ? "missing or unreadable" : "a mix or a fragment", panelsValid ? "fine" : "wrong");
    return 1;
}

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s write|check <settings file>\n", argv[0]);
        return 64;
    }
    const std::string_view mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == "write") return quorvane::writeForever(path);
    if (mode == "check") return quorvane::check(path);
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 64;
}
