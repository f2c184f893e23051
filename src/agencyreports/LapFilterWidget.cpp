/*
 * Builds one filter panel from a name, a caption and a picker callback. The search button runs the
 * picker, and a picked record goes into the read-only box with its key. The "Semua" box and the
 * text box are kept in step: ticking empties the key and text, and picking unticks. `filter()`
 * reads the state back as a `TLapFilter`.
 */
#include "agencyreports/LapFilterWidget.h"

#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TLapFilterWidget::TLapFilterWidget(const QString &name, const QString &caption, const QString &semuaText, Picker picker,
                                   QWidget *parent)
    : QFrame(parent)
    , m_picker(std::move(picker))
{
    // Every child's object name is built from `name`, so forms and tests can find the panel's
    // widgets by that name.
    setObjectName(QStringLiteral("pnlOpt") + name);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setHorizontalSpacing(2);
    lblCaption = new QLabel(caption, this);
    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edt") + name);
    edtFilter->setReadOnly(true);
    btnCari = new QToolButton(this);
    btnCari->setObjectName(QStringLiteral("btn") + name);
    btnCari->setIcon(Glyph(glSearch));
    btnCari->setToolTip(QStringLiteral("Cari %1").arg(caption));
    chkSemua = new QCheckBox(semuaText, this);
    chkSemua->setObjectName(QStringLiteral("chkOptAll") + name);
    // The panel starts as "every row", matching a default `TLapFilter`.
    chkSemua->setChecked(true);
    lblCaption->setBuddy(edtFilter);
    grid->addWidget(lblCaption, 0, 0, 1, 2);
    grid->addWidget(edtFilter, 1, 0);
    grid->addWidget(btnCari, 1, 1);
    grid->addWidget(chkSemua, 2, 0, 1, 2);
    // The picker runs inside `RunGuarded`.
    connect(btnCari, &QToolButton::clicked, this, [this] { RunGuarded(this, [this] { pick(); }); });
    // Only ticking clears the box. Unticking leaves it empty until a record is picked. Either way,
    // the search button's state is recomputed.
    connect(chkSemua, &QCheckBox::toggled, this, [this](bool all) {
        if (all)
            ClearEditKey(edtFilter);
        updateButton();
    });
}

TLapFilter TLapFilterWidget::filter() const
{
    TLapFilter f;
    f.semua = chkSemua->isChecked();
    // While "Semua" is ticked, the key is left null even if the box still shows text.
    f.id = f.semua ? QVariant() : GetEditKey(edtFilter);
    f.text = edtFilter->text();
    return f;
}

void TLapFilterWidget::resetToAll()
{
    chkSemua->setChecked(true);
    // Needed even when the box was already ticked: `setChecked(true)` on a ticked box emits no
    // `toggled`, so the box would keep its text.
    ClearEditKey(edtFilter);
}

void TLapFilterWidget::setPicked(const QVariant &id, const QString &text)
{
    // The key is stored before unticking, so the `toggled(false)` handler sees the picked record
    // already in place.
    SetEditKey(edtFilter, id, text);
    chkSemua->setChecked(false);
}

void TLapFilterWidget::pick()
{
    if (!m_picker)
        return;
    QVariant id;
    QString text;
    // A picker that answers true but gives a null key changes nothing.
    if (m_picker(id, text) && !id.isNull())
        setPicked(id, text);
}

void TLapFilterWidget::setSearchNeedsUntick(bool needs)
{
    m_searchNeedsUntick = needs;
    updateButton();
}

void TLapFilterWidget::updateButton()
{
    // The button is disabled only when the panel is in needs-untick mode and "Semua" is ticked.
    btnCari->setEnabled(!m_searchNeedsUntick || !chkSemua->isChecked());
}
