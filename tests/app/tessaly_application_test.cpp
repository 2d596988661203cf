// SPDX-License-Identifier: GPL-3.0-or-later
// The application object as start-up makes it.

#include "app/tessaly_application.h"

#include <QTest>

namespace tessaly {

class TessalyApplicationTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt appends a display name, once one is set, to the title of every
    // window the window manager shows ("MapForm — Tessaly"); the written
    // captions stand alone. Without one, the display name follows the
    // application's name.
    void SetsNoDisplayNameForTheTitlesToCarry() {
        QCOMPARE(QCoreApplication::applicationName(), QString("Tessaly"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Tessaly"));
        QCoreApplication::setApplicationName("Renamed");
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Renamed"));
        QCoreApplication::setApplicationName("Tessaly");
    }
};

}  // namespace tessaly

int main(int argc, char** argv) {
    tessaly::TessalyApplication application(argc, argv);
    tessaly::TessalyApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tessaly_application_test.moc"
