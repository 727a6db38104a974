// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wayland/fake_input_protocol.h"

namespace quorvane::wayland {
namespace {

// Request numbers, in the order the protocol declares them.
enum FakeInputRequest : std::uint32_t { Authenticate = 0, KeyboardKey = 10 };

// Argument types in libwayland's signature letters (s string, f fixed,
// u unsigned), a leading number the version that brought the request.
const wl_interface* kNoTypes[] = {nullptr, nullptr, nullptr};
const wl_message kRequests[] = {
    {"authenticate", "ss", kNoTypes},  {"pointer_motion", "ff", kNoTypes},
    {"button", "uu", kNoTypes},        {"axis", "uf", kNoTypes},
    {"touch_down", "2uff", kNoTypes},  {"touch_motion", "2uff", kNoTypes},
    {"touch_up", "2u", kNoTypes},      {"touch_cancel", "2", kNoTypes},
    {"touch_frame", "2", kNoTypes},    {"pointer_motion_absolute", "3ff", kNoTypes},
    {"keyboard_key", "4uu", kNoTypes},
};

}  // namespace

const wl_interface fakeInputInterface = {"org_kde_kwin_fake_input", 4, 11, kRequests, 0, nullptr};

void authenticateFakeInput(wl_proxy* fakeInput, const char* application, const char* reason) {
    wl_proxy_marshal(fakeInput, Authenticate, application, reason);
}

void sendFakeKey(wl_proxy* fakeInput, std::uint32_t evdevKey, std::uint32_t state) {
    wl_proxy_marshal(fakeInput, KeyboardKey, evdevKey, state);
}

}  // namespace quorvane::wayland
