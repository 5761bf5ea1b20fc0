/*
 * Composes the text shown when no book was found: a line for each place searched, in the order of
 * the lookup, then the ways to build the default book or name another.
 */
#include "app/no_data_message.h"

#include <QCoreApplication>

namespace koten {

namespace {

QString PlaceName(DataSource source) {
    // Option and variable names stay as they are typed.
    if (source == DataSource::ProgramFolder) return QCoreApplication::translate("NoDataSetMessage", "プログラムのフォルダ");
    return QString::fromLatin1(DataSourceName(source));
}

}  // namespace

QString NoDataSetMessage(const DataLookup& lookup, const QString& userBookDir) {
    QString text = QCoreApplication::translate("NoDataSetMessage", "本のデータが見つかりませんでした。次の場所を探しました：");
    text += QLatin1Char('\n');
    for (const DataPlace& p : lookup.looked) {
        text += QStringLiteral("  ") + PlaceName(p.source) + QStringLiteral(": ") + QString::fromStdString(p.dir);
        if (!p.holdsDataSet) text += QCoreApplication::translate("NoDataSetMessage", "（データなし）");
        text += QLatin1Char('\n');
    }
    text += QLatin1Char('\n');
    // The argument fills %1 in this last piece only, before it is appended, so a searched path
    // that happens to contain %1 stays as it is.
    text += QCoreApplication::translate("NoDataSetMessage",
                                        "既定の本は、ウィンドウの「既定の本を作る」ボタンを押すか、"
                                        "koten-tool build --default を実行すると %1 に作られます。"
                                        "別の本は --data DIR または環境変数 KOTEN_DATA で指定できます。")
                .arg(userBookDir);
    return text;
}

}  // namespace koten
