#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The focus hand-back without a window manager: nobody answers the EWMH
# request, so the hand-back must move the X input focus itself.
E2E_WINDOW_MANAGER=none exec bash "$(dirname "${BASH_SOURCE[0]}")/focus_handback_test.sh"
