/*
 * Brings a program with several windows to the front and checks which one ends up active. A
 * minimized main window is restored first, then its visible dialogs follow, so the last of them
 * gets the focus, while a hidden dialog and anything it owns are left alone. The second half
 * repeats this through a fake window system, whose log shows the order.
 */
#include "FakeWindowSystem.h"
#include "KwForeground.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(Foreground, MainWindowThenItsVisibleDialogsInOrder)
{
    QWidget main;
    main.setAccessibleName(QStringLiteral("Tastwerk"));
    main.show();
    auto *dialog = new QDialog(&main);
    dialog->setAccessibleName(QStringLiteral("Optionen"));
    dialog->show();
    auto *hidden = new QDialog(&main); // created later, so it would come last
    hidden->setAccessibleName(QStringLiteral("Verborgen"));
    auto *ownedByHidden = new QDialog(hidden);
    ownedByHidden->setAccessibleName(QStringLiteral("Unter Verborgen"));
    ownedByHidden->show();
    QWidget other;
    other.setAccessibleName(QStringLiteral("Andere"));
    other.show();
    // Another window takes the focus first, so the activation below is a real change.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    main.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isMinimized(); }));

    BringProgramToFront(&main);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    EXPECT_FALSE(hidden->isVisible());

    // Through the window system as well: the main window, then its visible dialog, and the
    // one owned by the hidden dialog never.
    TFakeWindowSystem windows;
    // The dialog owned by the hidden one is listed too, so its absence from the log is a decision
    // and not a missing window.
    for (QWidget *w : std::initializer_list<QWidget *>{&main, dialog, ownedByHidden})
        windows.Windows << TWindowInfo{TWindowHandle(w->winId()), w->accessibleName()};
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    BringProgramToFront(&main, &windows);
    EXPECT_EQ(windows.Log, (QStringList{QStringLiteral("raise %1").arg(main.winId()),
                                        QStringLiteral("raise %1").arg(dialog->winId())}));
    EXPECT_EQ(windows.Foreground, TWindowHandle(dialog->winId()));
}

} // namespace
