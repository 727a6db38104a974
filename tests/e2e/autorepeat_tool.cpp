// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the X server's auto-repeat setting as the program reads it, once at
// start and once more for every line read from stdin, all on one connection:
// "on 660 40" (state, delay ms, interval ms).
#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/server_auto_repeat.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const auto source = quorvane::makeServerAutoRepeatSource();
    std::string line;
    do {
        const auto rate = source->current();
        std::printf("%s %lld %lld\n", rate.on ? "on" : "off", static_cast<long long>(rate.delay.count()),
                    static_cast<long long>(rate.interval.count()));
        std::fflush(stdout);
    } while (std::getline(std::cin, line));
}
