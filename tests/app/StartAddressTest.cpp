// SPDX-License-Identifier: GPL-3.0-or-later
// An address on the command line: which ones a start takes, how a bad one is reported, and the
// hand-over of an address (and of the plain request to come forward) to the running instance
// through its local socket.

#include "app/AddressArgument.h"
#include "app/SingleInstance.h"
#include "support/TempDir.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <future>

using namespace qx;
using namespace qx::test;

class StartAddressTest : public QObject {
    Q_OBJECT

    // The request of a later start, made on a thread of its own while this one serves it.
    static bool HandOver(const QString& server, const QString& address) {
        auto done = std::async(std::launch::async, [server, address] {
            return TSingleInstance(server).ActivateRunningInstance(address, 5000);
        });
        if (!QTest::qWaitFor(
                [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                10000)) {
            return false;
        }
        return done.get();
    }

private Q_SLOTS:
    void commandLinesWithoutOrWithOneGoodAddressAreTaken() {
        QVERIFY(ParseAddressArgument({}).Problem.isEmpty());
        QVERIFY(ParseAddressArgument({}).Address.isEmpty());
        const TAddressArgument good =
            ParseAddressArgument({QStringLiteral("ftp://bob:secret@files.example.com:2121/pub")});
        QVERIFY2(good.Problem.isEmpty(), qPrintable(good.Problem));
        QCOMPARE(good.Address, QStringLiteral("ftp://bob:secret@files.example.com:2121/pub"));
    }

    void badCommandLinesSayWhyWithoutShowingThePassword() {
        TAddressArgument bad =
            ParseAddressArgument({QStringLiteral("ftp://bob:secret@host:99999/pub")});
        QVERIFY(bad.Address.isEmpty());
        QCOMPARE(bad.Problem, QStringLiteral("Cannot open [ftp://bob:***@host:99999/pub]: the port "
                                             "in the URL is not a number from 1 to 65535."));

        bad = ParseAddressArgument({QStringLiteral("ftp://host/pub\r\nDELE x")});
        QVERIFY(bad.Address.isEmpty());
        QVERIFY2(bad.Problem.contains(QLatin1String("[ftp://host/pub\\x0d\\x0aDELE x]")),
                 qPrintable(bad.Problem));
        QVERIFY(bad.Problem.contains(QLatin1String("CR, LF or NUL")));

        bad = ParseAddressArgument({QStringLiteral("ftp://host/%0D%0ADELE%20x")});
        QVERIFY(bad.Address.isEmpty());
        QVERIFY(bad.Problem.contains(QLatin1String("CR, LF or NUL")));

        bad = ParseAddressArgument({QStringLiteral("/home/user/notes.txt")});
        QVERIFY(bad.Problem.contains(QLatin1String("must start with ftp:// or ftps://")));

        bad = ParseAddressArgument({QStringLiteral("ftp://a/"), QStringLiteral("ftp://b/")});
        QVERIFY(bad.Address.isEmpty());
        QVERIFY(bad.Problem.contains(QLatin1String("not 2 arguments")));

        // A password with "@" in it, and user information without a password.
        QCOMPARE(AddressForMessage(QStringLiteral("ftp://bob:p@ss@host/x@y")),
                 QStringLiteral("ftp://bob:***@host/x@y"));
        QCOMPARE(AddressForMessage(QStringLiteral("ftp://bob@host:21/")),
                 QStringLiteral("ftp://bob@host:21/"));
    }

    void aLaterStartHandsItsAddressToTheRunningInstance() {
        TempDir runtime;
        const QString name = QString::fromStdString(runtime.file("quorvin-explorer.socket"));
        TSingleInstance running(name);
        QVERIFY(running.Listen());
        QSignalSpy activations(&running, &TSingleInstance::ActivationRequested);
        QSignalSpy addresses(&running, &TSingleInstance::OpenAddressRequested);

        QVERIFY(HandOver(name, {}));
        QCOMPARE(activations.count(), 1);
        QCOMPARE(addresses.count(), 0);

        const QString address =
            QStringLiteral("ftp://bob:s%20cret@127.0.0.1:2121/pub/r\u00e9ports");
        QVERIFY(HandOver(name, address));
        QCOMPARE(activations.count(), 2);
        QCOMPARE(addresses.count(), 1);
        QCOMPARE(addresses.at(0).at(0).toString(), address);

        // A start that finds the socket taken hands its address over instead of listening.
        auto listened = std::async(std::launch::async, [name, address] {
            TSingleInstance later(name);
            return later.Listen(address);
        });
        QVERIFY(QTest::qWaitFor(
            [&] { return listened.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            10000));
        QVERIFY(!listened.get());
        QCOMPARE(addresses.count(), 2);
    }

    void requestsThatAreNotLinesOfTheProgramAreNotActedOn() {
        TempDir runtime;
        const QString name = QString::fromStdString(runtime.file("quorvin-explorer.socket"));
        TSingleInstance running(name);
        QVERIFY(running.Listen());
        QSignalSpy activations(&running, &TSingleInstance::ActivationRequested);

        QLocalSocket client;
        client.connectToServer(name);
        QVERIFY(client.waitForConnected(2000));
        client.write("hello\nactivat");
        client.flush();
        QTest::qWait(200);
        QCOMPARE(activations.count(), 0); // neither a request nor a whole line
        client.write("e\n");
        QVERIFY(QTest::qWaitFor([&] { return activations.count() == 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return client.canReadLine(); }, 5000));
        QCOMPARE(client.readLine(), QByteArray("ok\n"));

        // Endless text without a line end is cut off.
        client.write(QByteArray(200 * 1024, 'x'));
        QVERIFY(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; },
                                10000));
        QCOMPARE(activations.count(), 1);
    }

    void comingForwardBringsBackAMinimisedMainWindow() {
        TSingleInstance instance(QStringLiteral("unused"));
        QWidget main;
        QWidget other;
        main.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        main.showMinimized();
        QVERIFY(main.isMinimized());
        instance.SetMainWindow(&main);
        instance.BringToFront();
        QVERIFY(!main.isMinimized());
    }
};

QTEST_MAIN(StartAddressTest)
#include "StartAddressTest.moc"
