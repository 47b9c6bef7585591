// The page tabs and the label that opens the About window.
#pragma once

#include <QLabel>

namespace lht {

// A label that reports clicks, for the page tabs and "关于...". It takes no
// keyboard focus. A page tab sizes itself to its caption and shows a border
// only while selected.
class TabLabel final : public QLabel {
    Q_OBJECT
public:
    // A page tab, or (Link) the label that opens the About window.
    enum class Kind { PageTab, Link };
    TabLabel(const QString& caption, QWidget* parent, Kind kind = Kind::PageTab);
    Kind kind() const { return kind_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // What a click does; also the "Press" action screen readers offer.
    void press() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    bool selected_ = false;
};

}  // namespace lht
