<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>CoreText</name>
    <message>
        <source>データを開けませんでした。</source>
        <translation>The data could not be opened.</translation>
    </message>
    <message>
        <source>何かキーワードを入力して検索をして下さい。</source>
        <translation>Enter a keyword, then search.</translation>
    </message>
    <message>
        <source>キーワードが長すぎます。一つのキーワードは298文字以内にして下さい。</source>
        <translation>A keyword is too long: keep each keyword to 298 characters or fewer.</translation>
    </message>
    <message>
        <source>検索できない文字が含まれています：</source>
        <translation>The query holds characters that cannot be searched: </translation>
    </message>
    <message>
        <source>全部で %1 頁で、%2 箇所でした。</source>
        <translation>%1 page(s), %2 hit(s) in all.</translation>
    </message>
</context>
<context>
    <name>Koten</name>
    <message>
        <source>Koten 古典籍全文検索</source>
        <translation>Koten Classical Text Search</translation>
    </message>
</context>
<context>
    <name>NoDataSetMessage</name>
    <message>
        <source>プログラムのフォルダ</source>
        <translation>program folder</translation>
    </message>
    <message>
        <source>本のデータが見つかりませんでした。次の場所を探しました：</source>
        <translation>No book (data set) was found. These places were searched:</translation>
    </message>
    <message>
        <source>（データなし）</source>
        <translation> (no data set)</translation>
    </message>
    <message>
        <source>既定の本は、Koten のソースで scripts/dataset --user を実行すると %1 に作られます。別の本は --data DIR または環境変数 KOTEN_DATA で指定できます。</source>
        <translation>Running scripts/dataset --user in the Koten sources builds the default book into %1. Another book can be named with --data DIR or the environment variable KOTEN_DATA.</translation>
    </message>
</context>
<context>
    <name>koten::CBookView</name>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>すべて選択。</source>
        <translation>Select All</translation>
    </message>
</context>
<context>
    <name>koten::CLeftForm</name>
    <message>
        <source>you delete data file!</source>
        <translation>A data file has been deleted!</translation>
    </message>
    <message>
        <source>目録</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>検索範囲をまた指定していません。</source>
        <translation>No search range has been chosen yet.</translation>
    </message>
    <message>
        <source>キーワードを入力して下さい。</source>
        <translation>Enter keywords.</translation>
    </message>
    <message>
        <source>検索集計：</source>
        <translation>Results:</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>検索方法：</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>検索対象：</source>
        <translation>Target:</translation>
    </message>
    <message>
        <source>検索範囲：</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>簡繁・中日等の異体字の関連</source>
        <translation>Variants as one (simp./trad., CN/JP)</translation>
    </message>
    <message>
        <source>全文</source>
        <translation>All</translation>
    </message>
    <message>
        <source>正文</source>
        <translation>Main</translation>
    </message>
    <message>
        <source>注釈</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>類別</source>
        <translation>Part</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>ヒットのない項目を隠す</source>
        <translation>Hide entries without hits</translation>
    </message>
    <message>
        <source>文脈</source>
        <translation>Context</translation>
    </message>
    <message>
        <source>検索履歴</source>
        <translation>Search history</translation>
    </message>
    <message>
        <source>異体字</source>
        <translation>variants</translation>
    </message>
    <message>
        <source>字形どおり</source>
        <translation>as typed</translation>
    </message>
    <message>
        <source>（履歴はありません）</source>
        <translation>(no history)</translation>
    </message>
    <message>
        <source>検索結果を保存できませんでした：%1（%2）</source>
        <translation>The search results could not be saved: %1 (%2)</translation>
    </message>
    <message>
        <source>検索結果を保存しています…</source>
        <translation>Saving the search results…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>koten::CMainFrame</name>
    <message>
        <source>もう最後の巻まで至りました。</source>
        <translation>This is already the last volume.</translation>
    </message>
    <message>
        <source>これ以上戻れません。もう巻一に至っています。</source>
        <translation>Cannot go back any further: this is already the first volume.</translation>
    </message>
    <message>
        <source>印刷設定(&amp;S)</source>
        <translation>Print &amp;Setup</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>すべて選択(&amp;Q)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>ツールバー(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>状態バー(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>全表示(&amp;p)</source>
        <translation>Full &amp;Page View</translation>
    </message>
    <message>
        <source>上の頁へ(&amp;P)</source>
        <translation>&amp;Previous Page</translation>
    </message>
    <message>
        <source>次の頁へ(&amp;N)</source>
        <translation>&amp;Next Page</translation>
    </message>
    <message>
        <source>上の巻へ</source>
        <translation>Previous Volume</translation>
    </message>
    <message>
        <source>次の巻へ</source>
        <translation>Next Volume</translation>
    </message>
    <message>
        <source>上の検索結果</source>
        <translation>Previous Hit</translation>
    </message>
    <message>
        <source>次の検索結果</source>
        <translation>Next Hit</translation>
    </message>
    <message>
        <source>バージョン(&amp;A)...</source>
        <translation>&amp;About Koten...</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>User Guide</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>一覧(&amp;L)</source>
        <translation>&amp;Browse</translation>
    </message>
    <message>
        <source>文字サイズ(&amp;Z)</source>
        <translation>Text &amp;Size</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>検索結果を保存…</source>
        <translation>Save Search Results…</translation>
    </message>
    <message>
        <source>検索結果を保存</source>
        <translation>Save Search Results</translation>
    </message>
    <message>
        <source>タブ区切り (*.tsv);;CSV (*.csv)</source>
        <translation>Tab-separated (*.tsv);;CSV (*.csv)</translation>
    </message>
</context>
<context>
    <name>koten::CSCrollToolBar</name>
    <message>
        <source>すべて選択</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>上の巻へ</source>
        <translation>Previous Volume</translation>
    </message>
    <message>
        <source>上の頁</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>次の頁</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>次の巻へ</source>
        <translation>Next Volume</translation>
    </message>
    <message>
        <source>上の検索結果</source>
        <translation>Previous Hit</translation>
    </message>
    <message>
        <source>次の検索結果</source>
        <translation>Next Hit</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>About</translation>
    </message>
</context>
</TS>
