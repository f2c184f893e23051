#include "pilgrims/PaketService.h"

#include "units/KxConnection.h"
#include "units/KxDataset.h"
#include "units/KxErrors.h"
#include "units/KxSQL.h"
#include "units/SqlLiterals.h"

namespace {

// harga is DECIMAL(17,2): fifteen digits before the point.
const Decimal MaxHarga = Decimal::fromText("999999999999999.99");
constexpr int MaxQuota = 32767;   // SMALLINT

void required(bool missing, const QString &caption)
{
    if (missing)
        throw EValidation(caption + QStringLiteral(" harus diisi"));
}

void checkLength(const QString &value, int maxLength, const QString &caption)
{
    if (value.trimmed().size() > maxLength)
        throw EValidation(QStringLiteral("%1 terlalu panjang: paling banyak %2 huruf").arg(caption).arg(maxLength));
}

QString idLiteral(const QVariant &id)
{
    return id.isNull() || id.toLongLong() <= 0 ? QStringLiteral("null") : QString::number(id.toLongLong());
}

} // namespace

const QStringList &StatusMaskapaiList()
{
    static const QStringList list{QStringLiteral("berangkat"), QStringLiteral("pulang"), QStringLiteral("transit")};
    return list;
}

QString LamaWaktu(const QDate &berangkat, const QDate &pulang)
{
    if (!berangkat.isValid() || !pulang.isValid() || pulang < berangkat)
        return QString();
    return QStringLiteral("%1 Hr").arg(berangkat.daysTo(pulang) + 1);
}

void ValidatePaket(const TPaketInput &in)
{
    required(in.nama.trimmed().isEmpty(), QStringLiteral("Nama paket perjalanan"));
    required(in.idJnsPaket.isNull() || in.idJnsPaket.toLongLong() <= 0, QStringLiteral("Jenis paket"));
    required(in.kodeUang.trimmed().isEmpty(), QStringLiteral("Mata uang"));
    required(in.harga.isZero(), QStringLiteral("Harga normal"));
    if (in.harga.isNegative())
        throw EValidation(QStringLiteral("Harga normal tidak boleh kurang dari 0"));
    if (in.harga > MaxHarga)
        throw EValidation(QStringLiteral("Harga normal terlalu besar"));
    required(in.quota == 0, QStringLiteral("Quota"));
    if (in.quota < 0 || in.quota > MaxQuota)
        throw EValidation(QStringLiteral("Quota harus antara 1 dan %1").arg(MaxQuota));
    if (in.blnThnBerangkat.isValid() && in.jadwalPulang.isValid()
        && QDateTime(in.blnThnBerangkat, QTime(0, 0)) > in.jadwalPulang)
        throw EValidation(QStringLiteral("Tanggal pulang tidak boleh kurang dari tanggal berangkat"));
    checkLength(in.nama, 100, QStringLiteral("Nama paket perjalanan"));
    checkLength(in.deskripsi, 250, QStringLiteral("Deskripsi"));
    checkLength(in.lamaWaktu, 20, QStringLiteral("Lama waktu"));
    checkLength(in.airlines, 250, QStringLiteral("Airlines"));
    checkLength(in.akomodasi, 250, QStringLiteral("Akomodasi"));
    for (std::size_t i = 0; i < in.maskapai.size(); ++i) {
        const TPaketMaskapai &line = in.maskapai[i];
        if (line.idMaskapai <= 0)
            throw EValidation(QStringLiteral("Nama Maskapai harus diisi (baris %1)").arg(i + 1));
        if (!line.status.isEmpty() && !StatusMaskapaiList().contains(line.status))
            throw EValidation(QStringLiteral("Status maskapai \"%1\" tidak dikenal (baris %2)").arg(line.status).arg(i + 1));
    }
}

void WritePaketMaskapai(TKxConnection &tx, qint64 idPaket, const std::vector<TPaketMaskapai> &lines)
{
    tx.exec(QStringLiteral("delete from pakettravelmaskapai where idpakettravel = %1").arg(idPaket));
    if (lines.empty())
        return;
    TKxSQL sql;
    sql.TableName = QStringLiteral("pakettravelmaskapai");
    sql.Fields = QStringList{QStringLiteral("idpakettravel"), QStringLiteral("idmaskapai"), QStringLiteral("status"),
                             QStringLiteral("transit")};
    for (const TPaketMaskapai &line : lines)
        sql.AddRow({QString::number(idPaket), QString::number(line.idMaskapai),
                    line.status.isEmpty() ? QStringLiteral("null") : QuoteStr(line.status),
                    line.transit ? QStringLiteral("1") : QStringLiteral("0")});
    tx.exec(sql.InsertText());
}

int SavePaket(TKxConnection &connection, const TPaketInput &in)
{
    ValidatePaket(in);
    const QStringList fields{QStringLiteral("nama"), QStringLiteral("deskripsi"), QStringLiteral("lamawaktu"),
                             QStringLiteral("airlines"), QStringLiteral("akomodasi"), QStringLiteral("kodeuang"),
                             QStringLiteral("harga"), QStringLiteral("nonaktif"), QStringLiteral("idjnspaket"),
                             QStringLiteral("bulanke"), QStringLiteral("blnthnberangkat"), QStringLiteral("quota"),
                             QStringLiteral("jadwalpulang"), QStringLiteral("berangkat"),
                             QStringLiteral("idtipekamar")};
    const QStringList values{
        QuoteStr(in.nama.trimmed()), QuoteStr(in.deskripsi.trimmed()), QuoteStr(in.lamaWaktu.trimmed()),
        QuoteStr(in.airlines.trimmed()), QuoteStr(in.akomodasi.trimmed()), QuoteStr(in.kodeUang.trimmed()),
        FloatToSQL(in.harga.rounded(2)), in.nonAktif ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(in.idJnsPaket.toLongLong()),
        in.blnThnBerangkat.isValid() ? QString::number(in.blnThnBerangkat.month()) : QStringLiteral("null"),
        in.blnThnBerangkat.isValid() ? QuoteDateSQL(in.blnThnBerangkat) : QStringLiteral("null"),
        QString::number(in.quota),
        in.jadwalPulang.isValid() ? QuoteDateTime(in.jadwalPulang) : QStringLiteral("null"),
        in.berangkat ? QStringLiteral("1") : QStringLiteral("0"), idLiteral(in.idTipeKamar)};
    return connection.inTransaction([&](TKxConnection &tx) {
        qint64 id;
        if (in.id.isNull()) {
            TKxSQL sql;
            sql.TableName = QStringLiteral("pakettravel");
            sql.Fields = fields;
            sql.AddRow(values);
            tx.exec(sql.InsertText());
            // The airlines go under the id this insert produced, never under
            // one guessed earlier: another workstation may have taken it.
            id = qint64(tx.lastInsertId());
        } else {
            id = in.id.toLongLong();
            tx.exec(TKxSQL::BuildUpdate(QStringLiteral("pakettravel"), fields, values,
                                        {QStringLiteral("idpakettravel")}, {QString::number(id)}, false));
            if (tx.affectedRows() == 0)
                throw EProgramError(
                    QStringLiteral("Data tidak ditemukan lagi: mungkin sudah dihapus oleh pengguna lain"));
        }
        WritePaketMaskapai(tx, id, in.maskapai);
        return int(id);
    });
}

std::vector<TPaketMaskapai> LoadPaketMaskapai(TKxConnection &connection, const QVariant &idPaket)
{
    std::vector<TPaketMaskapai> lines;
    if (idPaket.isNull())
        return lines;
    const auto rows = connection.select(
        QStringLiteral("select pm.idmaskapai, m.namamaskapai, pm.status, pm.transit from pakettravelmaskapai pm "
                       "left join maskapai m on m.idmaskapai = pm.idmaskapai where pm.idpakettravel = %1 "
                       "order by pm.idpakettravelmaskapai")
            .arg(idPaket.toLongLong()));
    for (int r = 0; r < rows->recordCount(); ++r) {
        TPaketMaskapai line;
        line.idMaskapai = rows->valueAt(r, 0).toLongLong();
        line.namaMaskapai = rows->textAt(r, 1);
        line.status = rows->textAt(r, 2);
        line.transit = rows->valueAt(r, 3).toInt() != 0;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::pair<qint64, QString>> LoadMaskapaiList(TKxConnection &connection)
{
    std::vector<std::pair<qint64, QString>> list;
    const auto rows = connection.select(
        QStringLiteral("select idmaskapai, namamaskapai from maskapai order by namamaskapai, idmaskapai"));
    for (int r = 0; r < rows->recordCount(); ++r)
        list.emplace_back(rows->valueAt(r, 0).toLongLong(), rows->textAt(r, 1));
    return list;
}

void DeletePaket(TKxConnection &connection, qint64 idPaket)
{
    connection.inTransaction([idPaket](TKxConnection &tx) {
        tx.exec(QStringLiteral("delete from pakettravelmaskapai where idpakettravel = %1").arg(idPaket));
        tx.exec(QStringLiteral("delete from pakettravel where idpakettravel = %1").arg(idPaket));
    });
}

QStringList LoadJenisPerjalanan(TKxConnection &connection)
{
    const auto rows = connection.select(QStringLiteral(
        "select distinct trim(jenis) as jenis from jnspaket where trim(coalesce(jenis, '')) <> '' order by 1"));
    QStringList list;
    for (int r = 0; r < rows->recordCount(); ++r)
        list << rows->textAt(r, 0);
    return list;
}
