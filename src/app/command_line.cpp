// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <array>

#include "common/product_info.h"

namespace quorvane {
namespace {

// Turns the argument list into a CommandLine value: what to do, what to print, and the display and
// sender asked for. The parser is told of the program's own options and of Qt's, then the result
// is checked in steps, the first failure returning a refusal with its reason and a short usage.
// Nothing is printed and the program is not ended here; the caller acts on the result.
static_assert(product::kName == "Quorvane " QUORVANE_VERSION,
              "the product name shown in the window must carry the project version from CMake");

// Must hold no blank line: usageOf cuts the help text at the first one.
constexpr auto kDescription =
    "An on-screen keyboard: clicks on its keys type into the application that has the focus.\n"
    "A second start on the same display shows the running keyboard.";

// Options QApplication reads and removes itself; a session manager restarts
// programs with "-session", so they must not be refused here. Hidden from the help.
constexpr std::array kQtValueOptions{
    "display",      "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry",
    "qwindowtitle", "title",    "qwindowicon",        "icon",          "style",  "stylesheet",      "session",
    "name"};
// These take no value. A value option listed here would leave its value behind as a positional
// argument, and the start would be refused.
constexpr std::array kQtFlagOptions{"reverse", "sync", "widgetcount", "nograb", "dograb"};

// Without an application object Qt cannot know the program's name.
QString helpTextOf(const QCommandLineParser& parser, const QStringList& arguments) {
    // Only the file name is shown: "/usr/bin/keys" gives "keys".
    const QString program = arguments.isEmpty() ? QString() : QFileInfo(arguments.constFirst()).fileName();
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), program.isEmpty() ? QStringLiteral("quorvane") : program);
    return text;
}

QString usageOf(const QString& helpText) {
    // The first paragraph: "Usage: ..." and the description.
    return helpText.section(QStringLiteral("\n\n"), 0, 0) + QLatin1Char('\n');
}

}  // namespace

// Refusals come before help and version, so "--help --sender=foo" is refused. With both "-h" and
// "-v", help wins.
CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words ("-session"), so no bundled short flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    // Our own help and version options: Qt's add "--help-all", which lists Qt's options
    // and needs an application object, and this parse runs before there is one.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the name and version and exit."));
    const QCommandLineOption sender(QStringLiteral("sender"),
                                    QStringLiteral("How keys reach programs: auto (the default), x11 (XTest), "
                                                   "wayland (the compositor's virtual keyboard), portal (the "
                                                   "remote desktop portal of GNOME and KDE), gnome (GNOME's "
                                                   "own remote desktop, which asks no permission) or kde "
                                                   "(KWin's fake input)."),
                                    QStringLiteral("route"));
    parser.addOptions({help, version, sender});
    // The value name makes the parser take the next argument too: in "-display :1", ":1" belongs
    // to the option and is not a stray argument.
    for (const char* name : kQtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLine result;
    // parse() reports an error by returning false, where process() would print and exit by itself.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Refuse;
        result.text = parser.errorText() + QLatin1Char('\n') + usageOf(helpTextOf(parser, arguments));
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.action = CommandLine::Action::Refuse;
        result.text = QStringLiteral("Unexpected argument '%1'.\n").arg(parser.positionalArguments().constFirst()) +
                      usageOf(helpTextOf(parser, arguments));
        return result;
    }
    if (parser.isSet(sender)) {
        // Given twice, the last value counts: "--sender x11 --sender kde" yields kde, and an
        // earlier unknown name goes unnoticed.
        const QString value = parser.value(sender);
        result.sender = senderRequestFromText(value.toStdString());
        // An empty result means the name was not recognised. Without --sender this block is
        // skipped and the field stays empty, which is no error.
        if (!result.sender) {
            result.action = CommandLine::Action::Refuse;
            result.text =
                QStringLiteral("Unknown sender '%1': use auto, x11, wayland, portal, gnome or kde.\n").arg(value) +
                usageOf(helpTextOf(parser, arguments));
            return result;
        }
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        result.text = helpTextOf(parser, arguments);
    } else if (parser.isSet(version)) {
        // The length is passed along with the pointer, so the conversion does not depend on a
        // terminating zero.
        result.action = CommandLine::Action::ShowVersion;
        result.text =
            QString::fromUtf8(product::kName.data(), static_cast<qsizetype>(product::kName.size())) + QLatin1Char('\n');
    }
    // Only copied: the arguments are left as they were, for QApplication to read "-display"
    // itself. The field stays unset when the option is absent.
    if (parser.isSet(QStringLiteral("display"))) result.display = parser.value(QStringLiteral("display"));
    return result;
}

}  // namespace quorvane
