/*
 * Pickers for report filters that let the user choose a city, travel package, pilgrim or partner.
 * Each returns the id and display text through its out-parameters, and answers false on cancel or
 * a null id. The first three pass an empty search text to existing search dialogs. The partner
 * picker can be replaced process-wide through SetMitraPicker. Otherwise it opens a dialog that
 * queries the agen table again on every change of the search text and keeps the id in each cell.
 */
#include "reports/lap/LapPickers.h"

#include "forms/FormRoutines.h"
#include "masters/FormDataKota.h"
#include "pilgrims/FormDataPaketPerjalanan.h"
#include "pilgrims/FormDataPeserta.h"
#include "units/KxDB.h"
#include "units/SqlLiterals.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Empty means PickMitra uses the built-in list.
std::function<bool(QVariant &, QString &)> g_mitraPicker;

// The partners whose code or name holds the text, active ones first.
void fillPartners(QTableWidget *table, const QString &text)
{
    // "%%1%" wraps the escaped text in wildcards: "ab" gives '%ab%', matching any code or name
    // containing it, and empty text matches every partner.
    const QString like = QStringLiteral("'%%1%'").arg(EscapeStr(text.trimmed()));
    // Ordered by nonaktif, then name, and capped at 500 rows.
    auto rows = KxDB->OpenReadOnlyQuery(
        QStringLiteral("select a.idagen, a.kode, a.nama, ifnull(j.nama, '') jenis, a.alamat from agen a "
                       "left join jnsagen j on j.idjnsagen = a.idjnsagen where a.kode like %1 or a.nama like %1 "
                       "order by a.nonaktif, a.nama limit 500")
            .arg(like));
    // Old rows are dropped before each refill.
    table->setRowCount(0);
    for (rows->first(); !rows->eof(); rows->next()) {
        const int r = table->rowCount();
        table->insertRow(r);
        // Query columns 1 to 4 (kode, nama, jenis, alamat) fill table columns 0 to 3, and every
        // cell carries the id in UserRole.
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(rows->text(c + 1));
            item->setData(Qt::UserRole, rows->value(0));
            table->setItem(r, c, item);
        }
    }
    // The first row is preselected so Pilih works without a click.
    if (table->rowCount() > 0)
        table->selectRow(0);
}

bool pickPartnerFromList(QVariant &id, QString &text)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Cari Mitra"));
    dialog.resize(620, 420);
    auto *layout = new QVBoxLayout(&dialog);
    auto *search = new QLineEdit(&dialog);
    search->setPlaceholderText(QStringLiteral("Ketik kode atau nama mitra"));
    search->setClearButtonEnabled(true);
    auto *table = new QTableWidget(0, 4, &dialog);
    table->setHorizontalHeaderLabels({QStringLiteral("Kode"), QStringLiteral("Nama Mitra"), QStringLiteral("Jenis"),
                                      QStringLiteral("Alamat")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 90);
    table->setColumnWidth(1, 200);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Pilih"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Batal"));
    layout->addWidget(new QLabel(QStringLiteral("Cari"), &dialog));
    layout->addWidget(search);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    // Every keystroke runs the query again.
    QObject::connect(search, &QLineEdit::textChanged, table, [table](const QString &t) { fillPartners(table, t); });
    // A double click accepts with the clicked row current.
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    fillPartners(table, QString());
    CenterOnMainWindow(&dialog);
    // Cancel, or accepting with no row, returns false and leaves the out-parameters as they were.
    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0)
        return false;
    const int row = table->currentRow();
    // The id comes from column 0's UserRole, the text from the name column.
    id = table->item(row, 0)->data(Qt::UserRole);
    text = table->item(row, 1)->text();
    // A partner with a null id counts as not picked.
    return !id.isNull();
}

} // namespace

bool PickKota(QVariant &id, QString &text)
{
    TDataKota picked;
    // A cancelled search or a null id returns false without writing id or text.
    if (!CariKota(QString(), picked) || picked.idKota.isNull())
        return false;
    id = picked.idKota;
    text = picked.namaKota;
    return true;
}

bool PickPaket(QVariant &id, QString &text)
{
    TDataPaketPerjalanan picked;
    if (!CariPaketPerjalanan(QString(), picked) || picked.id.isNull())
        return false;
    id = picked.id;
    text = picked.nama;
    return true;
}

bool PickPeserta(QVariant &id, QString &text)
{
    TDataPeserta picked;
    if (!CariPeserta(QString(), picked) || picked.id.isNull())
        return false;
    id = picked.id;
    text = picked.nama;
    return true;
}

bool PickMitra(QVariant &id, QString &text)
{
    // A registered picker takes precedence over the built-in list.
    return g_mitraPicker ? g_mitraPicker(id, text) : pickPartnerFromList(id, text);
}

void SetMitraPicker(std::function<bool(QVariant &, QString &)> picker)
{
    g_mitraPicker = std::move(picker);
}
