// The window's layout as built: on every page, each frame and control lies
// inside its page or frame and overlaps none of its siblings. The pages are
// walked as built by showing each one, so the frames built outside the
// panel table (the day count, the year name and the number panel) are held
// to the same rule as the unit panels.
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

    // Every frame of the window stands on a page, as the check above
    // assumes: none is left out of it by standing elsewhere.
    void everyFrameOnAPage() {
        Ui ui;
        ui.openEveryPage();
        QStringList frames;
        for (const char* page : kPages)
            for (const QFrame* f :
                 ui.existing<QWidget>(page)->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
                frames << f->objectName();
        for (const auto& [id, p] : lht::test::kUnitPanels)
            QVERIFY2(frames.contains(QString::fromLatin1(p.frame)), p.frame);
        for (const char* f : {"Frame11", "Frame12", "Frame14"}) QVERIFY2(frames.contains(QString::fromLatin1(f)), f);
    }
};

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
