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
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    main.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isMinimized(); }));

    BringProgramToFront(&main);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
    EXPECT_FALSE(hidden->isVisible());
}

} // namespace
