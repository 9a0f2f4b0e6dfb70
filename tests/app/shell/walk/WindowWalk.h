#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tolvane::app::testing {

// Does to a shown window what a user's hands do: presses every enabled control it shows (a button, a switch, a
// segment, a tab, a menu's row), types into and clears every text field, and turns each of the design system's
// controls disabled and back with frames drawn between; and collects every text the window shows on the way. The
// file choosers' own dialogs are closed unwalked: their rows are the machine's folders.
class WindowWalk {
public:
    explicit WindowWalk(QQuickWindow& window);

    // Presses what the window shows in the place walked (the controls `inPlace` takes) until every control it came
    // to has been pressed once, or `limit` presses; `restore` runs after each press to bring the window back to that
    // place (the section, with the settings window closed). A control is told apart from another by where it sits and
    // what it says, so the rows of one list are pressed once.
    void walk(const std::function<void()>& restore, const std::function<bool(const QQuickItem*)>& inPlace,
              int limit = 400);

    // Turns every design-system control the window shows disabled, draws, and turns them back.
    void disableAndEnableDesignControls();

    // Adds every text the window shows now to the collection.
    void collectTexts();

    // Closes the file choosers' dialogs and every other popup the window shows.
    void closePopups();

    // Waits for `count` frames of the window, or a quarter of a second each when nothing is drawn.
    void drawFrames(int count = 2);

    // Adds what another walk collected.
    void addTexts(const QStringList& texts);
    // Every text shown during the walk, sorted and each once.
    QStringList texts() const;

    int presses() const { return presses_; }

private:
    std::vector<QQuickItem*> shownItems() const;
    void press(QQuickItem* control);
    void typeIntoAndClear(QQuickItem* field);
    std::string keyOf(const QQuickItem* item) const;
    bool isDesignControl(const QQuickItem* item) const;

    QQuickWindow& window_;
    QSet<QString> texts_;
    std::set<std::string> done_;
    QStringList designTypes_;
    int presses_ = 0;
};

// Every item below `root` drawn now (visible, with some opacity), with the items of the open popups whose parent lies
// below it.
std::vector<QQuickItem*> drawnItemsBelow(QQuickItem* root);

// The popups open in the window now.
std::vector<QObject*> openPopups(QQuickWindow& window);

// Every text the walk of the whole window showed, one a line, in the file the walk test writes into its temporary
// folder; the list of the last walk of this program (empty before one ran).
QStringList walkedTexts();

}  // namespace tolvane::app::testing
