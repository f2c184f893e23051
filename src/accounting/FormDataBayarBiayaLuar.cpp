/*
 * Lists the outside-expense payments of the chosen date range, optionally narrowed to one expense
 * kind, and sends add, edit, view and delete to the payment form and service. The date range lives
 * in the SQL text that statement() builds, while the kind is applied as a separate filter text by
 * setBiayaLuar, so each can change without the other. After the payment form calls back,
 * refreshKeepingRow reloads the list, and posted rows meet refusePosted before an edit or delete.
 */
#include "accounting/FormDataBayarBiayaLuar.h"

#include "access/MenuIndex.h"
#include "accounting/BayarBiayaService.h"
#include "accounting/FormDataBiayaLuar.h"
#include "accounting/FormTransBayarBiayaLuar.h"
#include "forms/DataGrid.h"
#include "forms/FormRoutines.h"
#include "forms/Glyphs.h"
#include "forms/MdiHost.h"
#include "forms/ScreenRegistry.h"
#include "units/KxDB.h"
#include "units/KxDataset.h"
#include "units/Messages.h"
#include "units/SqlLiterals.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmDataBayarBiayaLuar::TfrmDataBayarBiayaLuar(QWidget *parent)
    : TfrmDataTrans(parent)
{
    SetTitle(QStringLiteral("Data Bayar Pengeluaran"), ActionIcon(QStringLiteral("_DataBayarBiayaLuar")));
    setWindowTitle(QStringLiteral("Data Bayar Pengeluaran"));
    SetMenuIndex(miBayarPengeluaran);
    SetAuditTable(QStringLiteral("bayarbiaya"), QStringLiteral("idbayarbiaya"));
    _Lihat->setText(QStringLiteral("Lihat"));
    _Lihat->setVisible(true);
    btnOptLihat->setText(_Lihat->text());
    SetColumns({{QStringLiteral("tanggal"), QStringLiteral("Tanggal"), 110},
                {QStringLiteral("keterangan"), QStringLiteral("Keterangan"), 380},
                {QStringLiteral("namabiaya"), QStringLiteral("Biaya pengeluaran"), 180},
                {QStringLiteral("kodeuang"), QStringLiteral("Uang"), 60},
                {QStringLiteral("nominal"), QStringLiteral("Nominal"), 130, Qt::AlignRight | Qt::AlignVCenter, true}});
    // Runs after every data reset and reapplies the date format only when the dataset is open and
    // has a tanggal field.
    connect(qryDaftar, &TKxDataset::dataReset, this, [this] {
        if (qryDaftar->isOpen() && qryDaftar->hasField(QStringLiteral("tanggal")))
            qryDaftar->field(qryDaftar->fieldIndex(QStringLiteral("tanggal"))).displayFormat =
                QStringLiteral("dd MMM yyyy");
    });

    grpBiayaLuar = new QGroupBox(QStringLiteral("Biaya Luar"), pnlOptButton);
    grpBiayaLuar->setObjectName(QStringLiteral("grpBiayaLuar"));
    auto *kind = new QVBoxLayout(grpBiayaLuar);
    chkSemuaBiaya = new QCheckBox(QStringLiteral("Semua Biaya"), grpBiayaLuar);
    chkSemuaBiaya->setObjectName(QStringLiteral("chkSemuaBiaya"));
    chkSemuaBiaya->setChecked(true);
    auto *pick = new QHBoxLayout;
    edtBiayaLuar = new QLineEdit(grpBiayaLuar);
    edtBiayaLuar->setObjectName(QStringLiteral("edtBiayaLuar"));
    edtBiayaLuar->setReadOnly(true);
    btnCariBiayaLuar = new QToolButton(grpBiayaLuar);
    btnCariBiayaLuar->setObjectName(QStringLiteral("btnCariBiayaLuar"));
    btnCariBiayaLuar->setIcon(Glyph(glSearch));
    pick->addWidget(edtBiayaLuar, 1);
    pick->addWidget(btnCariBiayaLuar);
    kind->addWidget(chkSemuaBiaya);
    kind->addLayout(pick);
    static_cast<QVBoxLayout *>(pnlOptButton->layout())->addWidget(grpBiayaLuar);

    // Only checking the box acts, and it clears the kind. Unchecking it changes nothing until a
    // kind is picked with the search button.
    connect(chkSemuaBiaya, &QCheckBox::toggled, this, [this](bool all) {
        if (all)
            RunGuarded(this, [this] { setBiayaLuar(QVariant(), QString()); }, qryDaftar);
    });
    connect(btnCariBiayaLuar, &QToolButton::clicked, this, [this] {
        RunGuarded(this, [this] {
            const TDataBiayaLuar picked = CariBiayaLuar(QString());
            // A null id means nothing was picked, so the current kind filter stays as it was.
            if (!picked.idbiayaluar.isNull())
                setBiayaLuar(picked.idbiayaluar, picked.nama);
        }, qryDaftar);
    });
    SetSQL(statement());
}

QString TfrmDataBayarBiayaLuar::statement() const
{
    // The where true lets each condition start with and. The range compares dates only, so a
    // payment at any hour of the last day still falls inside it.
    return QStringLiteral("select bb.*, bl.nama namabiaya from bayarbiaya bb "
                          "left join biayaluar bl on bl.idbiayaluar=bb.idbiayaluar where true")
        + QStringLiteral(" and cast(bb.tanggal as date) between %1 and %2")
              .arg(QuoteDateSQL(dateFrom()), QuoteDateSQL(dateTo()))
        + QStringLiteral(" order by bb.tanggal, bb.idbayarbiaya");
}

void TfrmDataBayarBiayaLuar::setBiayaLuar(const QVariant &idBiayaLuar, const QString &nama)
{
    m_idBiayaLuar = idBiayaLuar;
    edtBiayaLuar->setText(nama);
    {
        // Blocks toggled while the box follows the kind, since checking it here would otherwise
        // run the toggled handler, which calls setBiayaLuar again.
        QSignalBlocker block(chkSemuaBiaya);
        chkSemuaBiaya->setChecked(idBiayaLuar.isNull());
    }
    // With id 7 the filter text is idbiayaluar=7. A null id clears the filter so every kind shows,
    // and totals and actions are then recomputed for the rows shown.
    SetFilterText(idBiayaLuar.isNull() ? QString()
                                       : QStringLiteral("idbiayaluar=%1").arg(idBiayaLuar.toLongLong()));
    _OnGetTotal();
    updateActions();
}

void TfrmDataBayarBiayaLuar::_FilterExecute()
{
    // The statement is rebuilt only when the range changed.
    const QString wanted = statement();
    // Only a new date range changes the statement text; otherwise a plain refresh with mode 0 is
    // enough. After a rebuild, the list returns to the payment it was on, read before close, when
    // locate finds it again.
    if (wanted != BaseSQL()) {
        const QVariant id = qryDaftar->isOpen() && qryDaftar->recNo() >= 0 ? qryDaftar->value(QStringLiteral("idbayarbiaya"))
                                                                           : QVariant();
        qryDaftar->close();
        SetSQL(wanted);
        KxDB->RefreshDataset(qryDaftar, 2);
        if (!id.isNull())
            qryDaftar->locate(QStringLiteral("idbayarbiaya"), id);
    } else {
        KxDB->RefreshDataset(qryDaftar, 0);
    }
    _OnGetTotal();
    updateActions();
}

void TfrmDataBayarBiayaLuar::refreshKeepingRow()
{
    KxDB->RefreshDataset(qryDaftar, 0);
    _OnGetTotal();
    updateActions();
}

void TfrmDataBayarBiayaLuar::refusePosted()
{
    // Only a positioned row whose posted field is 1 gets the message. The caller's edit or delete
    // continues only once ShowMsg returns.
    if (listHasRows() && qryDaftar->recNo() >= 0 && qryDaftar->asInteger(QStringLiteral("posted")) == 1)
        ShowMsg(PostedPaymentMessage(), true);
}

void TfrmDataBayarBiayaLuar::_InsertExecute()
{
    TfrmDataTrans::_InsertExecute();
    // The base insert runs first. A null id opens the payment form for a new payment, and the
    // callback reloads the list.
    ShowBayarBiayaLuar(QVariant(), [this] { refreshKeepingRow(); });
}

void TfrmDataBayarBiayaLuar::_EditExecute()
{
    if (!listHasRows() || qryDaftar->recNo() < 0)
        return;
    refusePosted();
    TfrmDataTrans::_EditExecute();
    ShowBayarBiayaLuar(qryDaftar->value(QStringLiteral("idbayarbiaya")), [this] { refreshKeepingRow(); });
}

void TfrmDataBayarBiayaLuar::_LihatExecute()
{
    TfrmDataTrans::_LihatExecute();
    if (listHasRows() && qryDaftar->recNo() >= 0)
        ViewBayarBiayaLuar(qryDaftar->value(QStringLiteral("idbayarbiaya")));
}

void TfrmDataBayarBiayaLuar::_DeleteExecute()
{
    refusePosted();
    TfrmDataTrans::_DeleteExecute();
}

void TfrmDataBayarBiayaLuar::_OnDelete()
{
    // Deletes through the payment service on the main connection, using the current row's id, then
    // reloads so the row drops out.
    DeleteBayarBiaya(*KxDB->FDBCon, qryDaftar->asInteger(QStringLiteral("idbayarbiaya")));
    refreshKeepingRow();
}

void ShowDataBayarBiayaLuar()
{
    ShowListForm<TfrmDataBayarBiayaLuar>(miBayarPengeluaran);
}
