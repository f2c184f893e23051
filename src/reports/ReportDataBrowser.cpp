/*
 * Fills a tree with three top-level groups (the datasets with their columns, the variables, and
 * the functions) and stores, under Qt::UserRole of each leaf row, the bracketed expression the
 * template text uses for it. setInput rebuilds the whole tree from a ReportInput on every call. A
 * double-click goes through itemActivated, which emits insertRequested with the stored text. Group
 * rows hold no stored text, so double-clicking them emits nothing.
 */
#include "reports/ReportDataBrowser.h"

#include "reports/ReportFormat.h"

#include <QHeaderView>

namespace {

// Label for the second column of a dataset's column row. Text has no label of its own and takes
// the shared return after the switch.
QString typeName(ReportFieldType type)
{
    switch (type) {
    case ReportFieldType::Integer: return QStringLiteral("bilangan bulat");
    case ReportFieldType::Decimal: return QStringLiteral("desimal");
    case ReportFieldType::Float: return QStringLiteral("pecahan");
    case ReportFieldType::Boolean: return QStringLiteral("ya/tidak");
    case ReportFieldType::Date: return QStringLiteral("tanggal");
    case ReportFieldType::Time: return QStringLiteral("jam");
    case ReportFieldType::DateTime: return QStringLiteral("tanggal & jam");
    case ReportFieldType::Blob: return QStringLiteral("gambar/biner");
    case ReportFieldType::Text: break;
    }
    return QStringLiteral("teks");
}

} // namespace

ReportDataBrowser::ReportDataBrowser(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderLabels({QStringLiteral("Nama"), QStringLiteral("Jenis / Nilai")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setToolTip(QStringLiteral("Klik ganda untuk menyisipkan ke template"));
    // The lambda drops the column argument of itemDoubleClicked, because the stored expression
    // always sits in column 0.
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { itemActivated(item); });
}

void ReportDataBrowser::setInput(const ReportInput &input)
{
    // clear() removes the previous tree, so calling setInput again replaces the groups instead of
    // adding a second set.
    clear();
    auto *datasets = new QTreeWidgetItem(this, {QStringLiteral("Dataset")});
    for (const ReportInput::Dataset &d : input.datasets) {
        // The second column of a dataset row shows its row count, read from the source at the time
        // of the call.
        auto *set = new QTreeWidgetItem(datasets, {d.name, QStringLiteral("%1 baris").arg(d.source->rowCount())});
        for (int c = 0; c < d.source->columnCount(); ++c) {
            const QString column = d.source->columnName(c);
            // A column name with a space is quoted inside the brackets. Dataset Jual with column
            // Harga Jual gives [Jual."Harga Jual"], while column Harga gives [Jual.Harga].
            // ReportDefaultLayout builds its field references with the same rule.
            const bool plain = !column.contains(QLatin1Char(' '));
            auto *item = new QTreeWidgetItem(set, {column, typeName(d.source->columnType(c))});
            item->setData(0, Qt::UserRole, plain ? QStringLiteral("[%1.%2]").arg(d.name, column)
                                                 : QStringLiteral("[%1.\"%2\"]").arg(d.name, column));
        }
    }
    auto *variables = new QTreeWidgetItem(this, {QStringLiteral("Variabel")});
    const QStringList builtIn{QStringLiteral("Page"), QStringLiteral("TotalPages"), QStringLiteral("Line"),
                              QStringLiteral("Date"), QStringLiteral("Now")};
    for (int i = 0; i < input.variables.count(); ++i) {
        // names() and values() are read at the same index i, so their i-th entries belong
        // together. The value is shown through ReportFormat::display.
        auto *item = new QTreeWidgetItem(variables, {input.variables.names()[i], ReportFormat::display(input.variables.values()[i])});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(input.variables.names()[i]));
    }
    // The built-in names are listed after the input's variables whatever the input holds, so an
    // input variable with the same name appears twice.
    for (const QString &name : builtIn) {
        auto *item = new QTreeWidgetItem(variables, {name, QStringLiteral("bawaan")});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(name));
    }
    auto *functions = new QTreeWidgetItem(this, {QStringLiteral("Fungsi")});
    // The second text is only an example shown beside the call. What gets inserted is the call
    // itself in brackets, for instance [Sum(nilai)], and its placeholder arguments are left for
    // the user to replace.
    const std::pair<const char *, const char *> list[] = {
        {"FormatNumber(nilai, 2)", "1.234,50"}, {"Rupiah(nilai)", "Rp 1.235"},
        {"FormatDate(tanggal, 'dd MMMM yyyy')", "07 Juli 2025"}, {"Terbilang(nilai)", "seribu dua ratus"},
        {"IIf(syarat, a, b)", "pilihan"}, {"Upper(teks)", "HURUF BESAR"}, {"Sum(nilai)", "jumlah"},
        {"Count()", "banyak baris"}, {"Avg(nilai)", "rata-rata"}};
    for (const auto &[call, example] : list) {
        auto *item = new QTreeWidgetItem(functions, {QString::fromLatin1(call), QString::fromLatin1(example)});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(QString::fromLatin1(call)));
    }
    // Only the dataset and variable groups are opened; the function group stays collapsed.
    datasets->setExpanded(true);
    variables->setExpanded(true);
}

void ReportDataBrowser::itemActivated(QTreeWidgetItem *item)
{
    // A group row has no UserRole data, so text is empty and nothing is emitted.
    const QString text = item->data(0, Qt::UserRole).toString();
    if (!text.isEmpty())
        emit insertRequested(text);
}
