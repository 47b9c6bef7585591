// The start-up floor the program is measured against: a Qt window of the
// main window's fixed size holding as many widgets as the main window
// (plain QWidgets, so nothing but Qt's own start-up is left), shown at once.
// Built with BARE_WINDOW_TEXT, one of the widgets is a label showing the
// page tabs' captions in the main window's 12-pixel font: the floor of a
// window that shows Chinese text, font loading included.
#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

// Form1's findChildren<QWidget*>() once every page has been shown; startup.sh
// checks that the two agree.
constexpr int kWidgets = 403;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(452, 284);
    int plain = kWidgets;
#ifdef BARE_WINDOW_TEXT
    QFont font = window.font();
    font.setPixelSize(12);
    window.setFont(font);
    auto* text = new QLabel(QStringLiteral("日期时间 数制转换 常用单位 物理相关 其他单位 关于..."), &window);
    text->move(0, 270);
    --plain;
#endif
    for (int i = 0; i < plain; ++i) {
        auto* w = new QWidget(&window);
        w->setGeometry((i % 20) * 22, (i / 20) * 13, 20, 11);
    }
    window.show();
    return QApplication::exec();
}
