// Placeholder until the baker lands: makes the output folder so the build runs.
#include <QCoreApplication>
#include <QDir>
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int out = args.indexOf("--out");
    if (out < 0 || out + 1 >= args.size()) return 2;
    return QDir().mkpath(args[out + 1]) ? 0 : 1;
}
