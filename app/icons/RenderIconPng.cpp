// Build tool: renders the application's SVG icon into a square PNG of the given edge, for the icon theme's
// bitmap folder. Usage: tolvane-icon-png <icon.svg> <edge> <out.png>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <icon.svg> <edge in pixels> <out.png>\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    int edge = 0;
    const char* text = argv[2];
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), edge);
    if (error != std::errc{} || *end != '\0' || edge <= 0) {
        std::fprintf(stderr, "the edge must be a positive whole number of pixels, not \"%s\"\n", argv[2]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(edge, edge));
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "cannot render %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
