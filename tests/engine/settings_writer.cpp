// A second client on the same user folder, for the settings tests: it loads the settings file
// at its path, then saves count keys of its own one by one (section "ui", keys <prefix>0 ...).
// Exit status 0 when every save went through.
//   settings_writer <path> <prefix> <count>

#include "engine/settings.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    engine::Settings settings(args.at(1));
    if (settings.load_failed())
        return 3;
    const int count = args.at(3).toInt();
    for (int i = 0; i < count; ++i) {
        settings.set_value(QStringLiteral("ui"), args.at(2) + QString::number(i), engine::Var(i));
        if (!settings.flush())
            return 1;
    }
    return 0;
}
