#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "app/modelbase/RecordListModel.h"
#include "app/webgames/WebGameBrowserController.h"
#include "app/webgames/WebGameHubFilter.h"

namespace tolvane::app::webgames {

// One card of the hub: the entry and whether the user saved it.
struct WebGameCard {
    WebGameEntry entry;
    bool saved = false;

    bool operator==(const WebGameCard&) const = default;
};

class WebGameCardList : public RecordListModel<WebGameCard> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        UrlRole,
        GenreRole,
        BadgeRole,
        RequiresOwnFilesRole,
        IsPortalRole,
        IsMultiplayerRole,
        SupportsGamepadRole,
        SupportsKeyboardMouseRole,
        SymbolRole,
        AccentStartRole,
        AccentEndRole,
        DescriptionRole,
        IsUserAddedRole,
        SavedRole,
        ArtKeyRole,
        StatusTextRole,
        StatusWarnsRole,
        CoverSourceRole,
    };

    using RecordListModel::RecordListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleData(const WebGameCard& card, int role) const override;
};

// The hub's state over the browser controller: the address field's text and the three filters (by their shown
// texts), and the portal section and games grid they leave. The lists follow the user's bookmarks and saved
// entries as they change.
class WebGameHubModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchOrURLText READ searchOrURLText WRITE setSearchOrURLText NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedGenre READ selectedGenre WRITE setSelectedGenre NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedCollection READ selectedCollection WRITE setSelectedCollection NOTIFY filtersChanged)
    Q_PROPERTY(QString selectedControl READ selectedControl WRITE setSelectedControl NOTIFY filtersChanged)
    Q_PROPERTY(bool showsPortalSection READ showsPortalSection NOTIFY listsChanged)
    // The games grid's heading for the chosen genre.
    Q_PROPERTY(QString gridHeading READ gridHeading NOTIFY filtersChanged)
    // The address field holds more than white space: it can be opened.
    Q_PROPERTY(bool canLaunch READ canLaunch NOTIFY filtersChanged)
    // The filter strip: one {title, symbol} a genre chip, and the two menus' items, in the strip's order.
    Q_PROPERTY(QVariantList genreChips READ genreChips CONSTANT)
    Q_PROPERTY(QStringList collections READ collections CONSTANT)
    Q_PROPERTY(QStringList controlTypes READ controlTypes CONSTANT)
    Q_PROPERTY(tolvane::app::RecordListModelBase* portals READ portals CONSTANT)
    Q_PROPERTY(tolvane::app::RecordListModelBase* games READ games CONSTANT)

public:
    explicit WebGameHubModel(WebGameBrowserController* browser, QObject* parent = nullptr);

    QString searchOrURLText() const { return filter_.searchOrURLText; }
    void setSearchOrURLText(const QString& text);
    QString selectedGenre() const;
    void setSelectedGenre(const QString& raw);
    QString selectedCollection() const;
    void setSelectedCollection(const QString& raw);
    QString selectedControl() const;
    void setSelectedControl(const QString& raw);

    // The portal section shows while it has entries, except under the genre Portals (they are in the grid then).
    bool showsPortalSection() const;
    QString gridHeading() const;
    bool canLaunch() const;
    static QVariantList genreChips();
    static QStringList collections();
    static QStringList controlTypes();
    // All genres, All Collections, Any Controls and no search text.
    Q_INVOKABLE void resetFilters();
    WebGameCardList* portals() { return &portals_; }
    WebGameCardList* games() { return &games_; }

signals:
    void filtersChanged();
    void listsChanged();

private:
    void refresh();

    WebGameBrowserController* browser_;
    WebGameHubFilter filter_;
    WebGameCardList portals_;
    WebGameCardList games_;
};

}  // namespace tolvane::app::webgames
