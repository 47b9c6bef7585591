// The lists of unit and number-system names.
#pragma once

#include <QComboBox>

namespace lht {

// An editable list of unit or number-system names. The lists of one panel
// (as fitTogether tells them) show their names at one size: the window's 12 pixels where every name
// fits every list of the panel, else 11 or 10 pixels if only that makes
// them fit. Each drop-down is made wide enough to show every name whole. A
// name that still does not fit its field is shown whole in the list's
// tooltip and accessible description. The names' ink, as drawn on the
// screen's pixels, is centred in the box. Measuring the names loads their
// glyphs at up to three sizes, and centring them draws them once, so both
// wait for the first showing of one of the panel's lists: start-up pays
// nothing for the lists of pages that are not on the screen yet.
class NameList final : public QComboBox {
    Q_OBJECT
public:
    NameList(QWidget* parent);
    // Makes `lists`, those of one panel, show their names at one size,
    // fitted when the first of them shows. A list not given to it is
    // fitted alone.
    static void fitTogether(const QList<NameList*>& lists);
    // Once the drop-down has closed, however it closed, no item of it is
    // left current: screen readers would go on reading that item as focused.
    void showPopup() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forgetPopupItem();
    static void fitPanel(const QList<NameList*>& lists);
    void describeName(const QString& name);
    // Places the text so that ink whose middle lies `namesInk` device
    // pixels below the baseline is centred in the box.
    void centreNames(qreal namesInk);
    QRect editField() const;
    int room() const;
    // The lists fitted with this one, this one among them.
    QList<NameList*> panelLists_;
    bool fitted_ = false;
    bool popupWatched_ = false;
};

}  // namespace lht
