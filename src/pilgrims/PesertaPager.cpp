/*
 * A page bar widget with first, previous, next and last buttons, a spin box followed by a " dari
 * N" label, and a name search box. Every page change the user makes ends in the spin box's
 * valueChanged, and that alone emits pageChosen. The buttons go through choose, which clamps the
 * page to 1..m_pageCount and does nothing for the current page. The owner answers with setPages,
 * which updates the range, the label and the enabled states under a signal blocker, so showing a
 * page never asks for one. The name box emits nameSearch with its text on Enter, through the event
 * filter, and with an empty string as soon as it is emptied.
 */
#include "pilgrims/PesertaPager.h"

#include "forms/Glyphs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

TPesertaPager::TPesertaPager(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlHalaman"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 2);
    layout->setSpacing(3);
    // Creates one flat tool button, names it and appends it to the row, so the buttons appear in
    // the order they are made.
    auto button = [this, layout](const char *name, const QIcon &icon, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setIcon(icon);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        layout->addWidget(b);
        return b;
    };
    btnFirst = button("btnFirst", ThemeIcon(QStringLiteral("go-first")), QStringLiteral("Halaman Pertama"));
    btnPrev = button("btnPrev", Glyph(glPrevious), QStringLiteral("Halaman Sebelumnya"));
    spnPage = new QSpinBox(this);
    spnPage->setObjectName(QStringLiteral("spnPage"));
    spnPage->setRange(1, 1);
    // Without keyboard tracking, typing "12" emits one valueChanged when the entry is finished
    // (Enter or focus loss), not one for "1" and another for "12".
    spnPage->setKeyboardTracking(false);
    spnPage->setMinimumWidth(70);
    layout->addWidget(spnPage);
    lblPages = new QLabel(QStringLiteral(" dari 1"), this);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    layout->addWidget(lblPages);
    btnNext = button("btnNext", Glyph(glNext), QStringLiteral("Halaman Selanjutnya"));
    btnLast = button("btnLast", ThemeIcon(QStringLiteral("go-last")), QStringLiteral("Halaman Terakhir"));
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Pencarian Nama"), this));
    edtCariNama = new QLineEdit(this);
    edtCariNama->setObjectName(QStringLiteral("edtCariNama"));
    edtCariNama->setPlaceholderText(QStringLiteral("nama, lalu Enter"));
    edtCariNama->setToolTip(QStringLiteral("no identitas"));
    edtCariNama->setClearButtonEnabled(true);
    edtCariNama->installEventFilter(this);
    // Emptying the box (its clear button) ends the name search at once.
    connect(edtCariNama, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            emit nameSearch(QString());
    });
    layout->addWidget(edtCariNama, 1);

    connect(btnFirst, &QToolButton::clicked, this, [this] { choose(1); });
    connect(btnPrev, &QToolButton::clicked, this, [this] { choose(page() - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { choose(page() + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { choose(m_pageCount); });
    connect(spnPage, &QSpinBox::valueChanged, this, [this](int value) { emit pageChosen(value); });
    // Starts with one page, so the label reads " dari 1" and the spin box and every button are
    // disabled.
    setPages(1, 1);
}

int TPesertaPager::page() const
{
    return spnPage->value();
}

void TPesertaPager::choose(int page)
{
    // On page 1, Prev asks for page 0, which clamps to 1; the next check then returns, so nothing
    // is emitted.
    page = std::clamp(page, 1, m_pageCount);
    if (page == spnPage->value())
        return;
    // The spin box tells the form, whichever way the page was changed.
    spnPage->setValue(page);
}

void TPesertaPager::setPages(int page, int pageCount)
{
    // A count of 0 becomes 1, so the range 1..m_pageCount is never empty.
    m_pageCount = std::max(pageCount, 1);
    page = std::clamp(page, 1, m_pageCount);
    {
        // Blocked because a new range or value can move the spin box, and that must not emit
        // pageChosen back to the form.
        const QSignalBlocker block(spnPage);
        spnPage->setRange(1, m_pageCount);
        spnPage->setValue(page);
    }
    lblPages->setText(QStringLiteral(" dari %1").arg(m_pageCount));
    const bool single = m_pageCount == 1;
    spnPage->setEnabled(!single);
    btnFirst->setEnabled(!single && page > 1);
    btnPrev->setEnabled(!single && page > 1);
    btnNext->setEnabled(!single && page < m_pageCount);
    btnLast->setEnabled(!single && page < m_pageCount);
}

bool TPesertaPager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCariNama && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit nameSearch(edtCariNama->text());
            // Consumed, so the line edit and its parents do not also handle this Enter.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
