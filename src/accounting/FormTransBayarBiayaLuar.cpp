/*
 * Transaction form for paying an outside expense. Picking an expense kind sets the currency, the
 * default nominal, the list of cash holders in that currency and whether the participant grid
 * shows. With the grid visible, the total is TotalBayarPerJamaah over the grid rows; otherwise it
 * is the nominal field. m_biaya, m_kodeUang, m_kurs, m_total and m_versi carry this state, and
 * input() gathers it for SaveBayarBiaya. The TfrmTransaksi base drives _OnClearForm, _OnLoad,
 * _OnValidasiInput and _OnSave. ShowBayarBiayaLuar opens the form for entry and ViewBayarBiayaLuar
 * read-only.
 */
#include "accounting/FormTransBayarBiayaLuar.h"

#include "access/CariKaryawan.h"
#include "access/MenuIndex.h"
#include "accounting/FormDataBiayaLuar.h"
#include "forms/FormRoutines.h"
#include "forms/LineGrid.h"
#include "forms/Glyphs.h"
#include "forms/MoneyEdit.h"
#include "forms/ScreenRegistry.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "units/CurrentUser.h"
#include "units/Formats.h"
#include "units/KxDB.h"
#include "units/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column indices in pesertaColumns order. Kurs (4) is hidden, and Nominal (5) gets the cursor
// after participants load.
enum PilgrimColumn { PilgrimColNo, PilgrimColNama, PilgrimColPaket, PilgrimColUang, PilgrimColKurs, PilgrimColNominal, PilgrimColBayarkan };

// Heights of the form with and without the participants.
constexpr int HeightWithPeserta = 592;
// Minimum heights used by showPeserta, with the participant group shown (592) and hidden (287).
constexpr int HeightWithoutPeserta = 287;

// Only Nominal and Bayarkan have setters, so the other columns come solely from the loaded rows.
std::vector<TLineColumn<TBayarPerJamaah>> pesertaColumns()
{
    using L = TBayarPerJamaah;
    return {
        {QStringLiteral("No"), [](const L &l) { return QVariant(qint64(l.idx)); }, nullptr, TLineFormat::Integer},
        {QStringLiteral("Nama"), [](const L &l) { return QVariant(l.nama); }},
        {QStringLiteral("Nama Paket"), [](const L &l) { return QVariant(l.namaPaket); }},
        {QStringLiteral("Mata Uang"), [](const L &l) { return QVariant(l.kodeUang); }},
        {QStringLiteral("Kurs"), [](const L &l) { return QVariant::fromValue(l.kurs); }, nullptr, TLineFormat::Rate},
        {QStringLiteral("Nominal"), [](const L &l) { return QVariant::fromValue(l.nominal); },
         [](L &l, const QVariant &v) {
             bool ok = false;
             const Decimal value = LineDecimal(v, &ok);
             // Unparseable or negative input is refused and the row keeps its value. For example,
             // -5 is refused while 0 is accepted.
             if (!ok || value < Decimal())
                 return false;
             l.nominal = value;
             return true;
         },
         TLineFormat::Money, QStringLiteral("bayarperjamaah.nominal")},
        {QStringLiteral("Bayarkan"), [](const L &l) { return QVariant(l.bayarkan); },
         [](L &l, const QVariant &v) {
             l.bayarkan = v.toBool();
             return true;
         },
         TLineFormat::Check, QStringLiteral("bayarperjamaah.bayarkan")},
    };
}

// Amounts and rates are shown with two decimals.
QString money(const Decimal &value)
{
    return FormatNumber(2, value);
}

} // namespace

TfrmTransBayarBiayaLuar::TfrmTransBayarBiayaLuar(QWidget *parent)
    : TfrmTransaksi(parent)
    , peserta(new TLineModel<TBayarPerJamaah>(pesertaColumns(), this))
{
    SetTitle(QStringLiteral("Bayar Pengeluaran"), ActionIcon(QStringLiteral("_BayarBiayaLuar")));
    SetAuditTable(QStringLiteral("bayarbiaya"));
    setWindowTitle(QStringLiteral("Bayar Pengeluaran"));
    // Starts at the height with participants. showPeserta changes it when an expense kind is
    // chosen.
    setMinimumSize(760, HeightWithPeserta);
    peserta->setLinesEditable(false);
    auto *layout = new QVBoxLayout(pnlTrans);
    layout->setContentsMargins(0, 0, 0, 0);

    buildData(layout);
    buildPeserta(layout);
    buildSummary(layout);

    // The services' refusals name these columns; the focus goes there.
    SetFieldWidget(biayaLuar.edit, QStringLiteral("idbiayaluar"));
    SetFieldWidget(karyawan.edit, QStringLiteral("idkaryawan"));
    SetFieldWidget(edtKeterangan, QStringLiteral("keterangan"));
    SetFieldWidget(cbxKeRekening, QStringLiteral("idpenyimpan"));
    SetFieldWidget(edtNota, QStringLiteral("nomor"));
    SetFieldWidget(dtpTanggal, QStringLiteral("tanggal"));

    connect(btnJam, &QToolButton::clicked, this, [this] { dtpJam->setTime(KxDB->ServerTime().time()); });
    bindPick(karyawan, CariKaryawan, [this](const TDataKaryawan &picked) {
        SetEditKey(karyawan.edit, picked.id, picked.nama);
        setEntryStarted(true);
    });
    // A search result with a null id counts as nothing picked.
    bindPick<TDataBiayaLuar>(
        biayaLuar,
        [](const QString &text, TDataBiayaLuar &picked) {
            picked = CariBiayaLuar(text);
            return !picked.idbiayaluar.isNull();
        },
        [this](const TDataBiayaLuar &picked) {
            TBiayaLuarInfo kind;
            kind.id = picked.idbiayaluar;
            kind.nama = picked.nama;
            kind.kodeUang = picked.kodeuang;
            kind.nominal = picked.nominal;
            kind.perJamaah = picked.perjamaah;
            setBiayaLuar(kind);
            setEntryStarted(true);
        });
    connect(btnCariPeserta, &QPushButton::clicked, this, [this] { RunGuarded(this, [this] { cariPaket(); }); });
    connect(biayaLuar.edit, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnCariPeserta->setEnabled(!text.isEmpty() && !viewOnly()); });
    connect(edtNominal, &MoneyEdit::valueChanged, this, [this] { updateTotal(); });
    // Choosing another cash holder takes that holder's rate.
    connect(cbxKeRekening, &QComboBox::currentIndexChanged, this, [this] { kasChanged(); });
    // Any change to the lines recomputes the total. Only a model flagged modified marks the entry
    // as started.
    connect(peserta, &TLineModelBase::linesChanged, this, [this] {
        updateTotal();
        if (peserta->modified())
            setEntryStarted(true);
    });
}

void TfrmTransBayarBiayaLuar::buildData(QVBoxLayout *layout)
{
    grpData = new QGroupBox(QStringLiteral("Data Bayar Pengeluaran "), pnlTrans);
    grpData->setObjectName(QStringLiteral("grpData"));
    auto *data = new QGridLayout(grpData);
    dtpTanggal = new QDateEdit(grpData);
    dtpTanggal->setObjectName(QStringLiteral("dtpTanggal"));
    dtpTanggal->setDisplayFormat(QStringLiteral("dd MMMM yyyy"));
    dtpTanggal->setCalendarPopup(true);
    dtpJam = new QTimeEdit(grpData);
    dtpJam->setObjectName(QStringLiteral("dtpJam"));
    dtpJam->setDisplayFormat(QStringLiteral("HH:mm"));
    btnJam = new QToolButton(grpData);
    btnJam->setObjectName(QStringLiteral("btnJam"));
    btnJam->setIcon(ThemeIcon(QStringLiteral("chronometer")));
    btnJam->setToolTip(QStringLiteral("Jam sekarang"));
    karyawan = MakeSearchField(grpData, QStringLiteral("edtKaryawan"), QStringLiteral("btnCariKaryawan"));
    edtKeterangan = new QLineEdit(grpData);
    edtKeterangan->setObjectName(QStringLiteral("edtKeterangan"));
    edtKeterangan->setMaxLength(50);
    biayaLuar = MakeSearchField(grpData, QStringLiteral("edtBiayaLuar"), QStringLiteral("btnCariBiayaLuar"));
    edtNota = new QLineEdit(grpData);
    edtNota->setObjectName(QStringLiteral("edtNota"));
    edtNota->setMaxLength(15);
    edtNominal = new MoneyEdit(grpData);
    edtNominal->setObjectName(QStringLiteral("edtNominal"));
    edtNominal->setDecimals(2);
    lblUang = new QLabel(grpData);
    lblUang->setObjectName(QStringLiteral("lblUang"));
    lblUang->setMinimumWidth(40);
    cbxKeRekening = new QComboBox(grpData);
    cbxKeRekening->setObjectName(QStringLiteral("cbxKeRekening"));

    auto *time = new QHBoxLayout;
    time->addWidget(dtpTanggal, 1);
    time->addWidget(new QLabel(QStringLiteral("Jam"), grpData));
    time->addWidget(dtpJam);
    time->addWidget(btnJam);
    auto *nominal = new QHBoxLayout;
    nominal->addWidget(edtNominal, 1);
    nominal->addWidget(lblUang);
    int row = 0;
    // Puts the caption in column 0 and either the widget or the inner layout in column 1 of the
    // next row. The widget is null whenever an inner layout is given.
    auto add = [&](const QString &caption, QWidget *widget, QLayout *inner = nullptr) {
        data->addWidget(new QLabel(caption, grpData), row, 0);
        if (inner)
            data->addLayout(inner, row, 1);
        else
            data->addWidget(widget, row, 1);
        ++row;
    };
    add(QStringLiteral("Tanggal"), nullptr, time);
    add(QStringLiteral("Karyawan"), karyawan.row);
    add(QStringLiteral("Keterangan"), edtKeterangan);
    add(QStringLiteral("Biaya luar"), biayaLuar.row);
    add(QStringLiteral("Nomor Nota"), edtNota);
    add(QStringLiteral("Nominal Biaya"), nullptr, nominal);
    add(QStringLiteral("Diambilkan dari Kas"), cbxKeRekening);
    data->setColumnStretch(1, 1);
    layout->addWidget(grpData);

}

void TfrmTransBayarBiayaLuar::buildPeserta(QVBoxLayout *layout)
{
    grpPeserta = new QGroupBox(QStringLiteral("Data Peserta "), pnlTrans);
    grpPeserta->setObjectName(QStringLiteral("grpPeserta"));
    auto *pesertaLayout = new QVBoxLayout(grpPeserta);
    btnCariPeserta = new QPushButton(Glyph(glSearch), QStringLiteral("Cari peserta dari paket perjalanan"), grpPeserta);
    btnCariPeserta->setObjectName(QStringLiteral("btnCariPeserta"));
    btnCariPeserta->setAutoDefault(false);
    auto *search = new QHBoxLayout;
    search->addWidget(btnCariPeserta);
    search->addStretch();
    pesertaLayout->addLayout(search);
    grdPeserta = new TLineGrid(grpPeserta);
    grdPeserta->setObjectName(QStringLiteral("grdPeserta"));
    grdPeserta->setLines(peserta);
    // Seven widths, one per participant column.
    grdPeserta->setColumnWidths({40, 0, 180, 80, 80, 120, 70});
    // The rate is shown once, in edtKurs, rather than per row.
    grdPeserta->setColumnHidden(PilgrimColKurs, true);
    pesertaLayout->addWidget(grdPeserta, 1);
    layout->addWidget(grpPeserta, 1);

}

void TfrmTransBayarBiayaLuar::buildSummary(QVBoxLayout *layout)
{
    auto *summary = new QWidget(pnlTrans);
    summary->setObjectName(QStringLiteral("pnlSummary"));
    auto *totals = new QHBoxLayout(summary);
    totals->setContentsMargins(0, 0, 0, 0);
    edtTotalBayar = new QLineEdit(summary);
    edtTotalBayar->setObjectName(QStringLiteral("edtTotalBayar"));
    edtTotalBayar->setReadOnly(true);
    edtTotalBayar->setAlignment(Qt::AlignRight);
    lblUangTotal = new QLabel(summary);
    lblUangTotal->setObjectName(QStringLiteral("lblUangTotal"));
    lblUangTotal->setMinimumWidth(40);
    edtKurs = new QLineEdit(summary);
    edtKurs->setObjectName(QStringLiteral("edtKurs"));
    edtKurs->setReadOnly(true);
    edtKurs->setAlignment(Qt::AlignRight);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Kurs"), summary));
    totals->addWidget(edtKurs);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("Total Bayar"), summary));
    totals->addWidget(edtTotalBayar);
    totals->addWidget(lblUangTotal);
    layout->addWidget(summary);

}

TBayarBiayaInput TfrmTransBayarBiayaLuar::input() const
{
    TBayarBiayaInput in;
    in.id = documentKey();
    in.idBiayaLuar = m_biaya.id;
    in.nomor = edtNota->text();
    in.tanggal = dtpTanggal->date();
    in.idKaryawan = GetEditKey(karyawan.edit);
    // With no selection (index -1, for example when no cash holder uses the currency), idPenyimpan
    // is left null.
    in.idPenyimpan = cbxKeRekening->currentIndex() >= 0 ? cbxKeRekening->currentData() : QVariant();
    in.kodeUang = m_kodeUang;
    in.kurs = m_kurs;
    // The saved nominal is m_total, so updateTotal must have run after the last change.
    in.nominal = m_total;
    in.keterangan = edtKeterangan->text();
    in.lines = peserta->lines();
    // -1 for a new payment, otherwise the stored version from _OnLoad.
    in.versi = m_versi;
    return in;
}

void TfrmTransBayarBiayaLuar::setCurrency(const QString &kodeUang)
{
    m_kodeUang = kodeUang;
    lblUang->setText(kodeUang);
    lblUangTotal->setText(kodeUang);
}

void TfrmTransBayarBiayaLuar::fillKas(const QString &kodeUang)
{
    // Signals are blocked so clearing and refilling does not call kasChanged for each item.
    // Callers pick the rate themselves afterwards.
    QSignalBlocker block(cbxKeRekening);
    cbxKeRekening->clear();
    m_kas = LoadKasPenyimpan(*KxDB->FDBCon);
    // Keeps only holders whose currency matches, ignoring case, so "usd" matches "USD". Each item
    // shows "name (code, type)" and carries the holder id.
    for (const TKasPenyimpan &kas : m_kas)
        if (kas.kodeUang.compare(kodeUang, Qt::CaseInsensitive) == 0)
            cbxKeRekening->addItem(QStringLiteral("%1 (%2, %3)").arg(kas.nama, kas.kodeUang, kas.tipe), kas.id);
    // Selects the first holder, or nothing when the list is empty.
    cbxKeRekening->setCurrentIndex(cbxKeRekening->count() > 0 ? 0 : -1);
}

void TfrmTransBayarBiayaLuar::kasChanged()
{
    const QVariant id = cbxKeRekening->currentData();
    // With no matching id, for example an empty list, m_kurs and edtKurs keep their previous
    // values.
    for (const TKasPenyimpan &kas : m_kas)
        if (QVariant(kas.id) == id) {
            m_kurs = kas.kurs;
            edtKurs->setText(money(m_kurs));
        }
}

void TfrmTransBayarBiayaLuar::showPeserta(bool show)
{
    grpPeserta->setVisible(show);
    // Hiding the group shrinks the form to 287. Showing it grows the form only when it is below
    // 592.
    setMinimumHeight(show ? HeightWithPeserta : HeightWithoutPeserta);
    if (!show)
        resize(width(), HeightWithoutPeserta);
    else if (height() < HeightWithPeserta)
        resize(width(), HeightWithPeserta);
}

void TfrmTransBayarBiayaLuar::updateTotal()
{
    // isVisibleTo(this) reads the group's own visibility relative to the form, so the right source
    // is chosen even before the form is shown.
    m_total = grpPeserta->isVisibleTo(this) ? TotalBayarPerJamaah(peserta->lines()) : edtNominal->value();
    edtTotalBayar->setText(money(m_total));
}

void TfrmTransBayarBiayaLuar::setBiayaLuar(const TBiayaLuarInfo &kind)
{
    // Order matters here. fillKas blocks signals, so kasChanged is called explicitly to take the
    // first holder's rate. showPeserta runs before updateTotal so the total uses the right source.
    // The grid is emptied because its rows belonged to the previous kind.
    m_biaya = kind;
    SetEditKey(biayaLuar.edit, kind.id, kind.nama);
    setCurrency(kind.kodeUang);
    edtNominal->setValue(kind.nominal);
    fillKas(kind.kodeUang);
    kasChanged();
    showPeserta(kind.perJamaah);
    peserta->setLines({});
    updateTotal();
}

void TfrmTransBayarBiayaLuar::loadPeserta(qint64 idPaket)
{
    // Loads the unpaid registrations for this kind and package, passing the current nominal.
    peserta->setLines(FindUnpaidRegistrations(*KxDB->FDBCon, m_biaya.id.toLongLong(), idPaket, edtNominal->value()));
    // Flagged modified and started explicitly, since the load itself is the user's change.
    peserta->setModified(true);
    setEntryStarted(true);
    if (peserta->lineCount() > 0) {
        // The cursor goes to the Nominal cell of the first row.
        grdPeserta->setCurrentIndex(peserta->index(0, PilgrimColNominal));
        grdPeserta->setFocus();
    }
}

void TfrmTransBayarBiayaLuar::cariPaket()
{
    // Without a chosen kind there is nothing to search for.
    if (m_biaya.id.isNull())
        return;
    TDataPaketPerjalanan picked;
    if (CariPaketPerjalanan(QString(), picked))
        loadPeserta(picked.id.toLongLong());
}

void TfrmTransBayarBiayaLuar::_OnClearForm()
{
    TfrmTransaksi::_OnClearForm();
    const QDateTime now = KxDB->ServerTime();
    dtpTanggal->setDate(now.date());
    dtpJam->setTime(now.time());
    SetEditKey(karyawan.edit, CurrentUser.employeeId, CurrentUser.employeeName);
    m_versi = -1;
    m_biaya = TBiayaLuarInfo();
    ClearEditKey(biayaLuar.edit);
    setCurrency(QString());
    m_kas.clear();
    cbxKeRekening->clear();
    m_kurs = Decimal();
    edtKurs->clear();
    peserta->setLines({});
    // The grid shows on an empty form until a kind decides otherwise.
    showPeserta(true);
    for (QWidget *w : std::initializer_list<QWidget *>{biayaLuar.button, karyawan.button, btnJam})
        w->setEnabled(true);
    // Re-enabled by the textChanged handler once a kind is filled in.
    btnCariPeserta->setEnabled(false);
    grpData->setEnabled(true);
    peserta->setReadOnly(false);
    updateTotal();
    // Done last, after the steps above that may have marked the entry as started.
    setEntryStarted(false);
    edtKeterangan->setFocus();
}

void TfrmTransBayarBiayaLuar::_OnLoad()
{
    TfrmTransaksi::_OnLoad();
    const TBayarBiayaInput stored = LoadBayarBiaya(*KxDB->FDBCon, documentKey().toLongLong());
    TBiayaLuarInfo kind = LoadBiayaLuar(*KxDB->FDBCon, stored.idBiayaLuar.toLongLong());
    // If the kind cannot be loaded, the stored id is still kept.
    if (kind.id.isNull())
        kind.id = stored.idBiayaLuar;
    // The payment keeps its date alone.
    dtpTanggal->setDate(stored.tanggal);
    // Only the date is stored, so the time shows 00:00.
    dtpJam->setTime(QTime(0, 0));
    const auto employee = KxDB->FDBCon->select(
        QStringLiteral("select nama from karyawan where idkaryawan=%1").arg(stored.idKaryawan.toLongLong()));
    // An employee not found leaves the name empty but keeps the stored key.
    SetEditKey(karyawan.edit, stored.idKaryawan, employee->isEmpty() ? QString() : employee->text(0));
    edtKeterangan->setText(stored.keterangan);
    edtNota->setText(stored.nomor);
    m_biaya = kind;
    SetEditKey(biayaLuar.edit, kind.id, kind.nama);
    // The expense kind of a stored payment cannot be changed.
    biayaLuar.button->setEnabled(false);
    showPeserta(kind.perJamaah);
    // Currency, nominal and cash holders come from the stored payment, not from the kind's current
    // values.
    setCurrency(stored.kodeUang);
    edtNominal->setValue(stored.nominal);
    fillKas(stored.kodeUang);
    // findData returns -1 when the stored holder is not in the list, which leaves no selection.
    const int kas = cbxKeRekening->findData(QVariant(stored.idPenyimpan.toLongLong()));
    cbxKeRekening->setCurrentIndex(kas);
    // Set after the index change, whose kasChanged applies the holder's current rate, so the
    // stored rate wins.
    m_kurs = stored.kurs;
    edtKurs->setText(money(m_kurs));
    peserta->setLines(stored.lines);
    m_versi = stored.versi;
    updateTotal();
    setEntryStarted(false);
}

void TfrmTransBayarBiayaLuar::_OnValidasiInput()
{
    // The amount being typed in the grid counts as entered.
    QWidget *focus = QApplication::focusWidget();
    // When focus is inside a cell editor, moving it to the grid ends the edit so the typed amount
    // reaches the model before validation.
    if (focus && grdPeserta->isAncestorOf(focus) && focus != grdPeserta)
        grdPeserta->setFocus();
}

void TfrmTransBayarBiayaLuar::_OnSave(TKxConnection &connection)
{
    // SaveBayarBiaya returns the payment's key.
    const qint64 id = SaveBayarBiaya(connection, input());
    // A stored payment keeps its key for the after-save callback.
    if (!isNewDocument())
        setDocumentKey(id);
}

void TfrmTransBayarBiayaLuar::setReadOnlyView()
{
    SetViewOnly(true);
    grpData->setEnabled(false);
    peserta->setReadOnly(true);
    for (QWidget *w : std::initializer_list<QWidget *>{biayaLuar.button, karyawan.button, btnJam, btnCariPeserta})
        w->setEnabled(false);
    btnBatal->setFocus();
}

int ShowBayarBiayaLuar(const QVariant &idBayarBiaya, const std::function<void()> &afterSaved)
{
    auto *form = new TfrmTransBayarBiayaLuar();
    // When a callback is given, the form closes after saving.
    form->setCloseAfterSave(bool(afterSaved));
    // Any key becomes a qint64; a null key opens a new payment.
    const QVariant key = idBayarBiaya.isNull() ? QVariant() : QVariant(idBayarBiaya.toLongLong());
    return ShowTransaksiForm(form, miBiayaLuar, key, [afterSaved] {
        ShowInfo(QStringLiteral("Data BiayaLuar tersimpan"));
        if (afterSaved)
            afterSaved();
    });
}

void ViewBayarBiayaLuar(const QVariant &idBayarBiaya)
{
    auto *form = new TfrmTransBayarBiayaLuar();
    form->setDocumentKey(idBayarBiaya.toLongLong());
    // If loading the payment fails, the form is deleted without being shown.
    if (!RunGuarded(form, [form] { form->start(); })) {
        delete form;
        return;
    }
    form->setReadOnlyView();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // At the bottom right of the screen, once shown (showing centres it).
    QTimer::singleShot(0, form, [form] {
        if (QScreen *screen = form->screen()) {
            const QRect area = screen->geometry();
            form->move(area.width() - form->frameGeometry().width(),
                       area.height() - form->frameGeometry().height() - 60);
        }
    });
    ExecModal(form);
    delete form;
}
