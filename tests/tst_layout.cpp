// The window's layout as built: on every page, each frame and control lies
// inside its page or frame and overlaps none of its siblings. The pages are
// walked as built by showing each one, and every frame is one the window's
// table of panel frames places on that page.
#include <QLabel>
#include <QTest>

#include "window_fixture.h"

using lht::test::kPages;
using lht::test::Ui;

namespace {

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Where a widget shows something: a label aligned to its top left shows
// its text from there (the date rows' titles are wider than their text and
// reach under the boxes beside them); any other widget, the whole of it.
QRect shownRect(const QWidget* w) {
    constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
    if (const auto* label = qobject_cast<const QLabel*>(w); label && (label->alignment() & kTopLeft) == kTopLeft)
        return QRect(w->pos(), label->sizeHint()).intersected(w->geometry());
    return w->geometry();
}

// What breaks the layout among a widget's own children: one that leaves the
// widget's rectangle, or two whose shown parts overlap.
QStringList layoutFaults(const QWidget* parent) {
    QStringList faults;
    const QList<QWidget*> children = parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QRect inside = parent->rect();
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QWidget* a = children[i];
        if (!inside.contains(a->geometry())) faults << QStringLiteral("%1 leaves %2").arg(nameOf(a), nameOf(parent));
        for (qsizetype j = i + 1; j < children.size(); ++j)
            if (shownRect(a).intersects(shownRect(children[j])))
                faults << QStringLiteral("%1 overlaps %2 in %3").arg(nameOf(a), nameOf(children[j]), nameOf(parent));
    }
    return faults;
}

}  // namespace

class TstLayout : public QObject {
    Q_OBJECT
private slots:
    // The check itself, on a parent with one child outside it and two that
    // overlap.
    void faultsAreFound() {
        QWidget parent;
        parent.setGeometry(0, 0, 100, 100);
        for (const auto& [name, rect] :
             {std::pair{"a", QRect(10, 10, 30, 30)}, std::pair{"b", QRect(30, 30, 30, 30)},
              std::pair{"c", QRect(80, 80, 30, 10)}, std::pair{"d", QRect(60, 10, 20, 10)}}) {
            auto* w = new QWidget(&parent);
            w->setObjectName(QString::fromLatin1(name));
            w->setGeometry(rect);
        }
        parent.setObjectName(QStringLiteral("p"));
        QCOMPARE(layoutFaults(&parent), (QStringList{"a overlaps b in p", "c leaves p"}));
    }

    void pages_data() {
        QTest::addColumn<QString>("page");
        for (const char* page : kPages) QTest::newRow(page) << QString::fromLatin1(page);
    }
    void pages() {
        QFETCH(QString, page);
        Ui ui;
        ui.openEveryPage();
        const QWidget* p = ui.existing<QWidget>(qPrintable(page));
        QStringList faults = layoutFaults(p);
        for (const QFrame* frame : p->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
            faults << layoutFaults(frame);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // Every frame of the window stands on the page the window's table of
    // panel frames (kPanelFrames) gives it, and is a row of that table: so
    // the check above reaches every panel, and a new one is placed there.
    void everyFrameOnItsPage() {
        Ui ui;
        ui.openEveryPage();
        for (std::size_t i = 0; i < std::size(kPages); ++i) {
            QStringList built, placed;
            for (const QFrame* f :
                 ui.existing<QWidget>(kPages[i])->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
                if (!qobject_cast<const QLabel*>(f)) built << f->objectName();  // a label is a QFrame too
            for (const lht::PanelFrame& p : lht::kPanelFrames)
                if (lht::indexOf(p.page) == i) placed << QString::fromLatin1(p.frame.name);
            built.sort();
            placed.sort();
            QCOMPARE(built, placed);
        }
    }
};

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
