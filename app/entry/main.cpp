#include <QCoreApplication>
#include <cstdio>

#include "app/entry/AppVersion.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Tolvane");
    QCoreApplication::setApplicationName(QString::fromUtf8(tolvane::app::kApplicationName.data(),
                                                           static_cast<qsizetype>(tolvane::app::kApplicationName.size())));
    std::fprintf(stderr, "%s: the main window is not part of this build yet.\n", tolvane::app::kApplicationName.data());
    return 1;
}
