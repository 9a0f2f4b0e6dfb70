#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// The pictures of the art views as an image provider named "tolvaneart". Addresses:
//   custom?key=<art key>&revision=<n>                    the user's own cover of the key
//   file?path=<picture file>&revision=<n>                a picture file of a game's asset kit, read anew
//   local?target=<path>&dir=<folder>&revision=<n>        the resolved picture of a local game
//   steam?app=<id>&view=<icon|hero|cover>&revision=<n>   what a Steam game's art view draws
// The revision only makes a new address after a cover changed. Pictures come from the artwork memory first; a
// local picture that left the memory is resolved again; a Steam picture is looked up in the game's local art. A
// requested size scales the picture down to cover it. Views that load asynchronously are served on the image reader's
// thread, never on the GUI thread.
namespace tolvane::app::artwork {

class ArtImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* kName = "tolvaneart";

    ArtImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The picture an address names, at its stored size; null when there is none.
    static QImage pictureFor(const QString& id);
    // The picture scaled down to cover the requested size; as it is when already within it or no size is asked.
    static QImage scaledToCover(const QImage& picture, const QSize& requestedSize);
};

}  // namespace tolvane::app::artwork
