/*
 * Turns the argument list into a CommandLine and builds the help text from the same set of
 * options. parse() first takes out Qt's own options, lets QCommandLineParser split the rest, and
 * then checks the values one by one. A problem is neither printed nor does it end the run: it is
 * put into error, so a caller has to look there before it relies on the other fields.
 */
#include "core/CommandLine.h"

#include "platform/net/ServerAddress.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {
// Qt reads these itself (QGuiApplication takes them out of argv); the parser must not see them.
const QStringList QT_OPTIONS_WITH_VALUE = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("session"),
    QStringLiteral("display"),
    QStringLiteral("geometry"),
    QStringLiteral("title"),
    QStringLiteral("icon"),
    QStringLiteral("name"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger"),
    QStringLiteral("dialogs"),
    QStringLiteral("fontengine"),
};
// These stand alone, so the argument after one of them is kept.
const QStringList QT_FLAGS = {QStringLiteral("reverse"), QStringLiteral("nograb"), QStringLiteral("dograb"),
                              QStringLiteral("sync"), QStringLiteral("widgetcount")};

// The arguments without Qt's single-dash options ("-platform offscreen", "-platform=offscreen").
QStringList withoutQtOptions(const QStringList& arguments) {
    // "-platform offscreen --seed 5" comes out as "--seed 5".
    QStringList kept;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Plain words, a lone "-" and everything with two dashes are kept. A Qt option written as
        // "--platform" therefore reaches the parser, which does not know it and reports an error.
        if (a.size() < 2 || a.at(0) != QLatin1Char('-') || a.at(1) == QLatin1Char('-')) {
            kept << a;
            continue;
        }
        // "-platform=offscreen" gives "platform", the same as the form with a separate value.
        const QString name = a.mid(1).section(QLatin1Char('='), 0, 0);
        if (QT_FLAGS.contains(name)) continue;
        if (QT_OPTIONS_WITH_VALUE.contains(name)) {
            // When the option is the last argument, the index moves past the end and the loop
            // simply stops.
            if (!a.contains(QLatin1Char('='))) ++i; // its value follows
            continue;
        }
        // An unknown single-dash word is kept on purpose, so that the parser can report it instead
        // of it vanishing here.
        kept << a;
    }
    return kept;
}

// One member for each option. parse() asks for values through these objects, so an option's name
// is written only once.
struct Options {
    QCommandLineOption storage{
        QStringLiteral("storage"),
        QStringLiteral("writable game storage (default: the platform's application-data folder)"),
        QStringLiteral("DIR")};
    QCommandLineOption server{
        QStringLiteral("server"),
        QStringLiteral("the game server's base address (default: storage's config, else offline)"),
        QStringLiteral("URL")};
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("seed the random source, so a run can be replayed"),
                            QStringLiteral("N")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("write a PNG of the screen as the game quits"),
                                  QStringLiteral("FILE")};
    QCommandLineOption quitAfter{QStringLiteral("quit-after"), QStringLiteral("quit after MS milliseconds"),
                                 QStringLiteral("MS")};
    QCommandLineOption trace{
        QStringLiteral("trace"),
        QStringLiteral("write a JSON-lines trace of steps, events, pages, popups, requests "
                       "and errors"),
        QStringLiteral("FILE")};
    QCommandLineOption flowTest{QStringLiteral("flow-test"),
                                QStringLiteral("play the story automatically; exit 0 at its end")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("show this help")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("show the version")};

    void addTo(QCommandLineParser& parser) const {
        // "-bogus" is one unknown option, not six short ones.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            QStringLiteral("A horror story told as chats on a simulated smartphone."));
        // A new option must be added to this list as well as to the members, or the parser rejects
        // it as unknown.
        for (const QCommandLineOption* o :
             {&storage, &server, &seed, &screenshot, &quitAfter, &trace, &flowTest, &help, &version})
            parser.addOption(*o);
    }
};
} // namespace

CommandLine CommandLine::parse(const QStringList& arguments) {
    CommandLine cl;
    const Options o;
    QCommandLineParser parser;
    o.addTo(parser);
    // QCommandLineParser takes the first entry for the program's name and skips it. Without the
    // name put in front, the first real argument would be lost.
    if (!parser.parse(QStringList{QStringLiteral("vesperine")} + withoutQtOptions(arguments))) {
        cl.error = parser.errorText();
        return cl;
    }
    // Read before the checks below, so help and version are set even when one of those fails. When
    // the parser itself fails, they stay false.
    cl.help = parser.isSet(o.help);
    cl.version = parser.isSet(o.version);
    if (!parser.positionalArguments().isEmpty()) {
        cl.error = QStringLiteral("unexpected argument \"%1\" (options start with --)")
                       .arg(parser.positionalArguments().constFirst());
        return cl;
    }
    // The first problem is the one reported.
    auto fail = [&cl](const QString& why) {
        if (cl.error.isEmpty()) cl.error = why;
    };
    cl.storage = parser.value(o.storage);
    // An absent option also reads as empty; isSet() tells it apart from an empty value given on
    // purpose.
    if (parser.isSet(o.storage) && cl.storage.isEmpty()) fail(QStringLiteral("--storage needs a folder"));
    cl.server = parser.value(o.server);
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it, so the
    // check judges exactly what was typed.
    if (parser.isSet(o.server) && !net::isAllowedServerUrl(QUrl(cl.server, QUrl::StrictMode)))
        fail(QStringLiteral("--server needs an https:// address (http:// only for loopback): ") + cl.server);
    if (parser.isSet(o.seed)) {
        bool ok = false;
        // Text such as "12x" clears ok, and the seed then stays unset.
        const quint64 n = parser.value(o.seed).toULongLong(&ok);
        if (ok)
            cl.seed = n;
        else
            fail(QStringLiteral("--seed needs a whole number"));
    }
    cl.screenshot = parser.value(o.screenshot);
    if (parser.isSet(o.quitAfter)) {
        bool ok = false;
        // Text such as "5s" stores 0 over the default of -1, so only error shows that the value is
        // no good.
        cl.quitAfter = parser.value(o.quitAfter).toLongLong(&ok);
        // Zero is allowed, and so is the limit itself, 31536000000 ms.
        if (!ok || cl.quitAfter < 0)
            fail(QStringLiteral("--quit-after needs milliseconds"));
        else if (cl.quitAfter > MAX_QUIT_AFTER_MS)
            fail(
                QStringLiteral("--quit-after takes at most %1 milliseconds (a year)").arg(MAX_QUIT_AFTER_MS));
    }
    cl.trace = parser.value(o.trace);
    // A file the run writes needs a folder to go into; finding out as the game quits is too late.
    for (const auto& [name, file] : {std::pair{QStringLiteral("--screenshot"), cl.screenshot},
                                     std::pair{QStringLiteral("--trace"), cl.trace}}) {
        if (file.isEmpty()) continue;
        // A bare "shot.png" is taken relative to the current folder, so it passes as long as that
        // folder exists.
        const QFileInfo folder(QFileInfo(file).absolutePath());
        if (!folder.isDir())
            fail(QStringLiteral("%1: the folder %2 does not exist").arg(name, folder.filePath()));
    }
    cl.flowTest = parser.isSet(o.flowTest);
    return cl;
}

// Needs no parse() first: it fills a parser of its own with the same options.
QString CommandLine::helpText() {
    const Options o;
    QCommandLineParser parser;
    o.addTo(parser);
    // The parser's own first line names whatever binary runs it (none before the application
    // exists); the usage is the game's.
    const QString text = parser.helpText();
    return QStringLiteral("Usage: vesperine [options] [Qt options such as -platform offscreen]") +
           text.mid(text.indexOf(QLatin1Char('\n')));
}
