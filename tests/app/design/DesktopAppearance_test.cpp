/*
 * Checks that a QML binding to the theme's dark flag follows the application palette while it is
 * alive. One probe object is created per test, and its value is read again after each palette
 * change.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

namespace {

// The design module's theme follows the desktop's colour scheme through the application palette, also when the
// desktop switches while the window is open.
class ThemeScheme : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything can fail, since TearDown restores it even when the assertion below
        // ends SetUp early.
        saved_ = QGuiApplication::palette();
        engine_.addImportPath(QStringLiteral(TOLVANE_QML_DIR));
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQml\nimport Tolvane.Design\n"
            "QtObject { readonly property bool dark: TolvaneTheme.darkScheme }\n",
            QUrl());
        probe_.reset(component.create());
        ASSERT_NE(probe_, nullptr) << component.errorString().toStdString();
    }
    void TearDown() override { QGuiApplication::setPalette(saved_); }

    static void useWindowColour(const QColor& colour) {
        QPalette palette = QGuiApplication::palette();
        palette.setColor(QPalette::Window, colour);
        QGuiApplication::setPalette(palette);
    }
    bool dark() const { return probe_->property("dark").toBool(); }

    QPalette saved_;
    QQmlEngine engine_;
    // Declared after the engine, so it is destroyed before it.
    std::unique_ptr<QObject> probe_;
};

TEST_F(ThemeScheme, FollowsThePaletteAsItChanges) {
    useWindowColour(QColor(0x1e, 0x1e, 0x1e));
    EXPECT_TRUE(dark());
    // Going dark, light and dark again on the same probe proves the binding updates both ways, not
    // just at creation.
    useWindowColour(QColor(0xec, 0xec, 0xec));
    EXPECT_FALSE(dark());
    useWindowColour(QColor(0x2b, 0x2b, 0x30));
    EXPECT_TRUE(dark());
}

}  // namespace
