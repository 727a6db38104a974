// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestions/engine/predictor_loader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <array>

#include "suggestions/engine/learned_words.h"

namespace quorvane {
namespace {

// Finds the prediction module and its word database, loads the module at run time and asks it for
// a predictor. Places near the program are searched before the installed ones, and paths given in
// the options replace the search. A load ends with either a predictor, perhaps with a notice, or a
// reason why there is none.
constexpr const char* kModuleFileName = "libquorvane_presage.so";

QStringList moduleCandidates() {
    QStringList candidates;
    // applicationDirPath() needs an application object; without one only the installed place is
    // left.
    if (QCoreApplication::instance()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        candidates << programDir.filePath(QLatin1String(kModuleFileName))
                   << programDir.filePath(QStringLiteral("../" QUORVANE_MODULE_LIBDIR "/quorvane/") +
                                          QLatin1String(kModuleFileName));
    }
    candidates << QStringLiteral(QUORVANE_MODULE_INSTALL_DIR "/") + QLatin1String(kModuleFileName);
    return candidates;
}

}  // namespace

QString wordModelPath() {
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QDir programDir(QCoreApplication::applicationDirPath());
        candidates << programDir.filePath(QLatin1String(kWordModelFileName))
                   << programDir.filePath(QStringLiteral("../share/quorvane/") + QLatin1String(kWordModelFileName));
    }
    candidates << QStringLiteral(QUORVANE_DATA_INSTALL_DIR "/") + QLatin1String(kWordModelFileName);
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    // This last resort is returned without checking that it exists.
    return QString::fromLatin1(kEnglishDatabasePath);
}

QString presageModulePath() {
    const QStringList candidates = moduleCandidates();
    for (const QString& candidate : candidates) {
        // The canonical path removes the "../" and any symbolic links.
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
    }
    // The list ends with the installed place in every case, so back() is valid, and a failed load
    // then reports that path.
    return candidates.back();
}

PredictorLoad loadWordPredictor(const PredictorOptions& options) {
    PredictorLoad load;
    const QString modulePath = options.modulePath.isEmpty() ? presageModulePath() : options.modulePath;
    QLibrary module(modulePath);
    // The module stays loaded once loaded: presage keeps state in static objects.
    const auto create = reinterpret_cast<CreatePresagePredictorFunction>(module.resolve(kCreatePresagePredictorSymbol));
    // resolve() loads the library itself, so null means either that it could not be loaded or that
    // it lacks the symbol.
    if (create == nullptr) {
        load.reason = QStringLiteral("The word prediction module cannot be loaded: %1").arg(module.errorString());
        return load;
    }

    // Declared outside the block because the settings below hold a bare pointer into it, which
    // must stay valid through the create call.
    QByteArray learnedPath;
    if (options.learning) {
        const QString path = options.learnedWordsPath.isEmpty() ? learnedWordsPath() : options.learnedWordsPath;
        // Learning that was asked for but cannot be kept private stops the whole load: the caller
        // gets the reason and no predictor, not one without learning.
        if (!prepareLearnedWordsFile(path, &load.reason)) return load;
        learnedPath = QFile::encodeName(path);
    }
    const QByteArray databasePath =
        QFile::encodeName(options.databasePath.isEmpty() ? wordModelPath() : options.databasePath);
    QString fallback = options.fallbackDatabasePath;
    // The English database backs up only a model found by the search. A database named in the
    // options gets no fallback unless the options name that too.
    if (fallback.isEmpty() && options.databasePath.isEmpty()) fallback = QString::fromLatin1(kEnglishDatabasePath);
    const QByteArray fallbackPath = QFile::encodeName(fallback);
    const PresageSettings settings{databasePath.constData(), options.learning ? learnedPath.constData() : nullptr,
                                   fallback.isEmpty() ? nullptr : fallbackPath.constData()};
    // Zero-filled, so it reads as an empty text if the module writes nothing. The same buffer
    // becomes the notice when a predictor came back and the reason when none did.
    std::array<char, 512> reason{};
    load.predictor.reset(create(&settings, reason.data(), reason.size()));
    (load.predictor ? load.notice : load.reason) = QString::fromUtf8(reason.data());
    // A damaged installed model is worth a line in the log, not only a tooltip.
    if (!load.notice.isEmpty()) qWarning().noquote() << "Quorvane:" << load.notice;
    return load;
}

}  // namespace quorvane
