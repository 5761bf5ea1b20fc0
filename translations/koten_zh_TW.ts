<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="ja_JP">
<context>
    <name>CoreText</name>
    <message>
        <source>データを開けませんでした。</source>
        <translation>無法開啟資料。</translation>
    </message>
    <message>
        <source>何かキーワードを入力して検索をして下さい。</source>
        <translation>請先輸入關鍵詞再檢索。</translation>
    </message>
    <message>
        <source>キーワードが長すぎます。一つのキーワードは298文字以内にして下さい。</source>
        <translation>關鍵詞過長，每個關鍵詞請在298字以內。</translation>
    </message>
    <message>
        <source>検索できない文字が含まれています：</source>
        <translation>含有無法檢索的字元：</translation>
    </message>
    <message>
        <source>全部で %1 頁で、%2 箇所でした。</source>
        <translation>共 %1 頁，%2 處。</translation>
    </message>
</context>
<context>
    <name>Koten</name>
    <message>
        <source>Koten 古典籍全文検索</source>
        <translation>Koten 古典籍全文檢索</translation>
    </message>
</context>
<context>
    <name>NoDataSetMessage</name>
    <message>
        <source>プログラムのフォルダ</source>
        <translation>程式所在資料夾</translation>
    </message>
    <message>
        <source>本のデータが見つかりませんでした。次の場所を探しました：</source>
        <translation>找不到書的資料。已搜尋以下位置：</translation>
    </message>
    <message>
        <source>（データなし）</source>
        <translation>（無資料）</translation>
    </message>
    <message>
        <source>既定の本は、ウィンドウの「既定の本を作る」ボタンを押すか、koten-tool build --default を実行すると %1 に作られます。別の本は --data DIR または環境変数 KOTEN_DATA で指定できます。</source>
        <translation>按視窗中的「產生預設書籍」按鈕，或執行 koten-tool build --default，即可在 %1 產生預設書籍。其他書籍可用 --data DIR 或環境變數 KOTEN_DATA 指定。</translation>
    </message>
</context>
<context>
    <name>PageLocation</name>
    <message>
        <source>第%1頁だけです</source>
        <translation>只有第%1頁</translation>
    </message>
    <message>
        <source>第%1頁～第%2頁</source>
        <translation>第%1頁至第%2頁</translation>
    </message>
    <message>
        <source>「%1」は頁の番号ではありません。</source>
        <translation>「%1」不是頁碼。</translation>
    </message>
    <message>
        <source>%1に第%2頁はありません（%3）。</source>
        <translation>%1沒有第%2頁（%3）。</translation>
    </message>
    <message>
        <source>第 %1 頁／全 %2 頁</source>
        <translation>第 %1 頁／共 %2 頁</translation>
    </message>
    <message>
        <source>頁を表示している巻がありません。</source>
        <translation>目前沒有顯示任何一卷的頁面。</translation>
    </message>
    <message>
        <source>頁の番号を入力して下さい。</source>
        <translation>請輸入頁碼。</translation>
    </message>
    <message>
        <source>この巻</source>
        <translation>本卷</translation>
    </message>
    <message>
        <source>書名・巻・頁を入力して下さい（例：唐詩三百首 五言絕句 3）。</source>
        <translation>請輸入書名、卷名、頁碼（例：唐詩三百首 五言絕句 3）。</translation>
    </message>
    <message>
        <source>「%1」という書名はありません。</source>
        <translation>沒有名為「%1」的書。</translation>
    </message>
    <message>
        <source>%1には巻がありません。</source>
        <translation>%1沒有卷。</translation>
    </message>
    <message>
        <source>%1には %2 の巻があります。巻の名も入力して下さい（例：%3）。</source>
        <translation>%1共有 %2 卷，請一併輸入卷名（例：%3）。</translation>
    </message>
    <message>
        <source>%1に「%2」という巻はありません。</source>
        <translation>%1沒有名為「%2」的卷。</translation>
    </message>
    <message>
        <source>%1 に対応する %2がありません。</source>
        <translation>沒有與 %1 對應的 %2。</translation>
    </message>
    <message>
        <source>「%1」という書名も作品名もありません。</source>
        <translation>沒有名為「%1」的書或作品。</translation>
    </message>
</context>
<context>
    <name>koten::CAboutDlg</name>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&#x3000;版 %2&lt;br&gt;Qt %3&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&#x3000;版本 %2&lt;br&gt;Qt %3&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;データ&lt;/b&gt;&lt;br&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;資料&lt;/b&gt;&lt;br&gt;</translation>
    </message>
    <message>
        <source>（データの説明がありません）</source>
        <translation>（資料沒有說明）</translation>
    </message>
    <message>
        <source>&lt;/p&gt;&lt;p&gt;&lt;b&gt;データの出典と使用許諾&lt;/b&gt;&lt;br&gt;chinese-poetry（詩文）: MIT License, Copyright (c) 2016 JackeyGao&lt;br&gt;OpenCC（異体字の表）: Apache License 2.0, Copyright (c) 2010-2022 BYVoid&lt;br&gt;自作の本は、その本文の使用許諾に従います。&lt;/p&gt;&lt;p&gt;&lt;b&gt;書体&lt;/b&gt;&lt;br&gt;Noto Serif CJK: SIL Open Font License 1.1&lt;br&gt;花園明朝 HanaMinA / HanaMinB: 花園フォントライセンス または SIL Open Font License&lt;/p&gt;</source>
        <translation>&lt;/p&gt;&lt;p&gt;&lt;b&gt;資料來源與授權&lt;/b&gt;&lt;br&gt;chinese-poetry（詩文）: MIT License, Copyright (c) 2016 JackeyGao&lt;br&gt;OpenCC（異體字表）: Apache License 2.0, Copyright (c) 2010-2022 BYVoid&lt;br&gt;自製的書依其正文的授權。&lt;/p&gt;&lt;p&gt;&lt;b&gt;字型&lt;/b&gt;&lt;br&gt;Noto Serif CJK: SIL Open Font License 1.1&lt;br&gt;花園明朝 HanaMinA / HanaMinB: 花園字型授權 或 SIL Open Font License&lt;/p&gt;</translation>
    </message>
    <message>
        <source>バージョン情報 - %1</source>
        <translation>關於 - %1</translation>
    </message>
</context>
<context>
    <name>koten::CBookView</name>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>複製(&amp;C)</translation>
    </message>
    <message>
        <source>すべて選択。</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>文字情報(&amp;I)</source>
        <translation>字元資訊(&amp;I)</translation>
    </message>
</context>
<context>
    <name>koten::CCharCardDlg</name>
    <message>
        <source>%L1 頁・%L2 箇所</source>
        <translation>%L1 頁・%L2 處</translation>
    </message>
    <message>
        <source>文字情報</source>
        <translation>字元資訊</translation>
    </message>
    <message>
        <source>この字で検索</source>
        <translation>搜尋此字</translation>
    </message>
    <message>
        <source>異体字もまとめて検索します</source>
        <translation>連同異體字一起搜尋</translation>
    </message>
    <message>
        <source>この字だけで検索</source>
        <translation>僅搜尋此字形</translation>
    </message>
    <message>
        <source>異体字をまとめずに、この字だけを検索します</source>
        <translation>不合併異體字，僅搜尋此字</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>%1 の文字情報</source>
        <translation>%1 的字元資訊</translation>
    </message>
    <message>
        <source>文字情報 — %1</source>
        <translation>字元資訊 — %1</translation>
    </message>
    <message>
        <source>部首 %1</source>
        <translation>部首 %1</translation>
    </message>
    <message>
        <source> ＋ %1 画</source>
        <translation> ＋ %1 畫</translation>
    </message>
    <message>
        <source>総画数 %1</source>
        <translation>總筆畫 %1</translation>
    </message>
    <message>
        <source>文字表（%1）が見つからないため、読みと意味は出せません。</source>
        <translation>找不到字元表（%1），無法顯示讀音與釋義。</translation>
    </message>
    <message>
        <source>この字の Unihan データはありません。</source>
        <translation>此字沒有 Unihan 資料。</translation>
    </message>
    <message>
        <source>Unihan にはこの字の読みと意味がありません。</source>
        <translation>Unihan 中沒有此字的讀音與釋義。</translation>
    </message>
    <message>
        <source>中国語（拼音）</source>
        <translation>國語（拼音）</translation>
    </message>
    <message>
        <source>広東語</source>
        <translation>粵語</translation>
    </message>
    <message>
        <source>音読み</source>
        <translation>日語音讀</translation>
    </message>
    <message>
        <source>訓読み</source>
        <translation>日語訓讀</translation>
    </message>
    <message>
        <source>朝鮮語</source>
        <translation>韓語</translation>
    </message>
    <message>
        <source>朝鮮語（ローマ字）</source>
        <translation>韓語（羅馬字）</translation>
    </message>
    <message>
        <source>ベトナム語</source>
        <translation>越南語</translation>
    </message>
    <message>
        <source>意味（英語）</source>
        <translation>釋義（英語）</translation>
    </message>
    <message>
        <source>繁体字</source>
        <translation>繁體字</translation>
    </message>
    <message>
        <source>簡体字</source>
        <translation>簡體字</translation>
    </message>
    <message>
        <source>意味上の異体字</source>
        <translation>語義異體字</translation>
    </message>
    <message>
        <source>特定の意味での異体字</source>
        <translation>特定義項異體字</translation>
    </message>
    <message>
        <source>字形の異体字</source>
        <translation>字形異體字</translation>
    </message>
    <message>
        <source>%1  %L2 箇所</source>
        <translation>%1  %L2 處</translation>
    </message>
    <message>
        <source>この本の異体字</source>
        <translation>本書的異體字</translation>
    </message>
    <message>
        <source>本全体</source>
        <translation>全書</translation>
    </message>
    <message>
        <source>検索範囲</source>
        <translation>搜尋範圍</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <comment>range name: its counts</comment>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>本の索引が開けないため、出現数は出せません。</source>
        <translation>無法開啟本書的索引，無法顯示出現次數。</translation>
    </message>
    <message>
        <source>索引の対象外の字です（検索では読み飛ばされます）。</source>
        <translation>此字不在索引範圍內（搜尋時會被略過）。</translation>
    </message>
    <message>
        <source>この本には出てこない字です。</source>
        <translation>本書中沒有此字。</translation>
    </message>
    <message>
        <source>この本の異体字表にはない字です。</source>
        <translation>本書的異體字表中沒有此字。</translation>
    </message>
    <message>
        <source>索引が壊れているため、出現数が足りないことがあります。</source>
        <translation>索引已損壞，出現次數可能不全。</translation>
    </message>
    <message>
        <source>部ごとの出現</source>
        <translation>各部的出現次數</translation>
    </message>
</context>
<context>
    <name>koten::CDefaultBookRunner</name>
    <message>
        <source>%1 が途中で止まりました。</source>
        <translation>%1 中途停止了。</translation>
    </message>
    <message>
        <source>%1 が状態 %2 で終わりました。</source>
        <translation>%1 以狀態 %2 結束。</translation>
    </message>
    <message>
        <source>%1 を起動できませんでした（%2）。</source>
        <translation>無法啟動 %1（%2）。</translation>
    </message>
</context>
<context>
    <name>koten::CFindBar</name>
    <message>
        <source>頁内検索：</source>
        <translation>頁內尋找：</translation>
    </message>
    <message>
        <source>頁内検索</source>
        <translation>頁內尋找</translation>
    </message>
    <message>
        <source>前を検索 (Shift+Enter)</source>
        <translation>尋找上一個 (Shift+Enter)</translation>
    </message>
    <message>
        <source>次を検索 (Enter)</source>
        <translation>尋找下一個 (Enter)</translation>
    </message>
    <message>
        <source>閉じる (Esc)</source>
        <translation>關閉 (Esc)</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>找不到</translation>
    </message>
    <message>
        <source>%1 / %2 件</source>
        <translation>%1 / %2 處</translation>
    </message>
</context>
<context>
    <name>koten::CGoToPageDlg</name>
    <message>
        <source>頁へ移動</source>
        <translation>跳至頁面</translation>
    </message>
    <message>
        <source>頁(&amp;P)：</source>
        <translation>頁碼(&amp;P)：</translation>
    </message>
    <message>
        <source>%1～%2</source>
        <translation>%1～%2</translation>
    </message>
    <message>
        <source>この巻の頁(&amp;P)：</source>
        <translation>本卷頁碼(&amp;P)：</translation>
    </message>
    <message>
        <source>頁を表示していません</source>
        <translation>未顯示頁面</translation>
    </message>
    <message>
        <source>出典(&amp;C)：</source>
        <translation>出處(&amp;C)：</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>跳至</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>例：唐詩三百首 五言絕句 3／李白 靜夜思</source>
        <translation>例：唐詩三百首 五言絕句 3／李白 靜夜思</translation>
    </message>
    <message>
        <source>出典は「書名 巻 頁」（《書名》巻 第P頁 も可）、または作品の題（「作者 題」も可）。出典を入れるとそちらへ移ります。</source>
        <translation>出處為「書名 卷 頁」（也可寫作《書名》卷 第P頁），或作品的題目（也可寫作「作者 題目」）。填寫出處時按出處跳轉。</translation>
    </message>
    <message numerus="yes">
        <source>%n 首が見つかりました。選んで「移動」を押して下さい。</source>
        <translation>
            <numerusform>找到 %n 首。請選擇後按「移動」。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>koten::CHelpWnd</name>
    <message>
        <source>このリンクを開くプログラムがありません：%1</source>
        <translation>沒有可開啟此連結的程式：%1</translation>
    </message>
    <message>
        <source>Koten ヘルプ</source>
        <translation>Koten 說明</translation>
    </message>
    <message>
        <source>戻る</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>進む</source>
        <translation>前進</translation>
    </message>
    <message>
        <source>目次</source>
        <translation>目錄</translation>
    </message>
    <message>
        <source>ブラウザで開く</source>
        <translation>在瀏覽器中開啟</translation>
    </message>
    <message>
        <source>既定のブラウザが見つかりません。ヘルプはこのウィンドウでお読み下さい。</source>
        <translation>找不到預設瀏覽器。請在此視窗中閱讀說明。</translation>
    </message>
</context>
<context>
    <name>koten::CLeftForm</name>
    <message>
        <source>you delete data file!</source>
        <translation>資料檔案已被刪除！</translation>
    </message>
    <message>
        <source>目録</source>
        <translation>目錄</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>檢索</translation>
    </message>
    <message>
        <source>キーワードを入力して下さい。</source>
        <translation>請輸入關鍵詞。</translation>
    </message>
    <message>
        <source>検索集計：</source>
        <translation>檢索統計：</translation>
    </message>
    <message>
        <source>Previous Page</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>Next Page</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>検索方法：</source>
        <translation>檢索方式：</translation>
    </message>
    <message>
        <source>検索対象：</source>
        <translation>檢索對象：</translation>
    </message>
    <message>
        <source>検索範囲：</source>
        <translation>檢索範圍：</translation>
    </message>
    <message>
        <source>簡繁・中日等の異体字の関連</source>
        <translation>簡繁、中日等異體字視為同字</translation>
    </message>
    <message>
        <source>全文</source>
        <translation>全文</translation>
    </message>
    <message>
        <source>正文</source>
        <translation>正文</translation>
    </message>
    <message>
        <source>注釈</source>
        <translation>注釋</translation>
    </message>
    <message>
        <source>類別</source>
        <translation>類別</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>書名</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>卷</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>頁</translation>
    </message>
    <message>
        <source>ヒットのない項目を隠す</source>
        <translation>隱藏沒有命中的項目</translation>
    </message>
    <message>
        <source>文脈</source>
        <translation>上下文</translation>
    </message>
    <message>
        <source>検索履歴</source>
        <translation>檢索記錄</translation>
    </message>
    <message>
        <source>異体字</source>
        <translation>異體字</translation>
    </message>
    <message>
        <source>字形どおり</source>
        <translation>依原字形</translation>
    </message>
    <message>
        <source>（履歴はありません）</source>
        <translation>（沒有記錄）</translation>
    </message>
    <message>
        <source>検索結果を保存できませんでした：%1（%2）</source>
        <translation>無法儲存檢索結果：%1（%2）</translation>
    </message>
    <message>
        <source>検索結果を保存しています…</source>
        <translation>正在儲存檢索結果…</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>%1・%2・%3・%4</source>
        <translation>%1、%2、%3、%4</translation>
    </message>
    <message>
        <source>%1&#x3000;（%2）</source>
        <translation>%1&#x3000;（%2）</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>全書</translation>
    </message>
    <message>
        <source>本全体を検索範囲にします</source>
        <translation>以全書為檢索範圍</translation>
    </message>
    <message>
        <source>数</source>
        <translation>數</translation>
    </message>
    <message>
        <source>全体では %1 頁にあります。</source>
        <translation>全書共有 %1 頁。</translation>
    </message>
    <message>
        <source>全体で検索</source>
        <translation>在全書中檢索</translation>
    </message>
    <message>
        <source>文脈を作っています…</source>
        <translation>正在生成上下文…</translation>
    </message>
</context>
<context>
    <name>koten::CMainFrame</name>
    <message>
        <source>もう最後の巻まで至りました。</source>
        <translation>已經是最後一卷了。</translation>
    </message>
    <message>
        <source>これ以上戻れません。もう巻一に至っています。</source>
        <translation>無法再往前，已經是第一卷了。</translation>
    </message>
    <message>
        <source>印刷設定(&amp;S)</source>
        <translation>列印設定(&amp;S)</translation>
    </message>
    <message>
        <source>印刷(&amp;P)</source>
        <translation>列印(&amp;P)</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>結束(&amp;X)</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>複製(&amp;C)</translation>
    </message>
    <message>
        <source>すべて選択(&amp;Q)</source>
        <translation>全選(&amp;Q)</translation>
    </message>
    <message>
        <source>ツールバー(&amp;T)</source>
        <translation>工具列(&amp;T)</translation>
    </message>
    <message>
        <source>状態バー(&amp;S)</source>
        <translation>狀態列(&amp;S)</translation>
    </message>
    <message>
        <source>全表示(&amp;p)</source>
        <translation>全頁顯示(&amp;P)</translation>
    </message>
    <message>
        <source>上の頁へ(&amp;P)</source>
        <translation>上一頁(&amp;P)</translation>
    </message>
    <message>
        <source>次の頁へ(&amp;N)</source>
        <translation>下一頁(&amp;N)</translation>
    </message>
    <message>
        <source>上の巻へ</source>
        <translation>上一卷</translation>
    </message>
    <message>
        <source>次の巻へ</source>
        <translation>下一卷</translation>
    </message>
    <message>
        <source>上の検索結果</source>
        <translation>上一個檢索結果</translation>
    </message>
    <message>
        <source>次の検索結果</source>
        <translation>下一個檢索結果</translation>
    </message>
    <message>
        <source>バージョン(&amp;A)...</source>
        <translation>關於 Koten(&amp;A)...</translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation>使用說明</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message>
        <source>一覧(&amp;L)</source>
        <translation>瀏覽(&amp;L)</translation>
    </message>
    <message>
        <source>文字サイズ(&amp;Z)</source>
        <translation>文字大小(&amp;Z)</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>検索結果を保存…</source>
        <translation>儲存檢索結果…</translation>
    </message>
    <message>
        <source>検索結果を保存</source>
        <translation>儲存檢索結果</translation>
    </message>
    <message>
        <source>タブ区切り (*.tsv);;CSV (*.csv)</source>
        <translation>Tab 分隔 (*.tsv);;CSV (*.csv)</translation>
    </message>
    <message>
        <source>ヘルプ（使い方の手引き）が見つかりません。</source>
        <translation>找不到說明（使用指南）。</translation>
    </message>
    <message>
        <source>頁へ移動(&amp;G)...</source>
        <translation>跳至頁面(&amp;G)...</translation>
    </message>
    <message>
        <source>この頁から読む(&amp;R)</source>
        <translation>從此頁開始閱讀(&amp;R)</translation>
    </message>
    <message>
        <source>出典付きでコピー(&amp;T)</source>
        <translation>連同出處複製(&amp;T)</translation>
    </message>
    <message>
        <source>頁内検索(&amp;F)...</source>
        <translation>頁內尋找(&amp;F)...</translation>
    </message>
    <message>
        <source>大きく(&amp;L)</source>
        <translation>放大(&amp;L)</translation>
    </message>
    <message>
        <source>小さく(&amp;S)</source>
        <translation>縮小(&amp;S)</translation>
    </message>
    <message>
        <source>標準(&amp;N)</source>
        <translation>標準(&amp;N)</translation>
    </message>
    <message>
        <source>縦書き(&amp;W)</source>
        <translation>直排(&amp;W)</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <comment>the command that opens the user guide</comment>
        <translation>使用說明(&amp;H)</translation>
    </message>
    <message>
        <source>検索結果 %1 / %2</source>
        <translation>檢索結果 %1 / %2</translation>
    </message>
    <message>
        <source>印刷ダイアログ(&amp;D)...</source>
        <translation>列印對話框(&amp;D)...</translation>
    </message>
    <message>
        <source>次の結果の頁へ</source>
        <translation>下一個結果頁</translation>
    </message>
    <message>
        <source>前の結果の頁へ</source>
        <translation>上一個結果頁</translation>
    </message>
    <message>
        <source>前の検索の結果 %1 / %2</source>
        <translation>上次檢索的結果 %1 / %2</translation>
    </message>
    <message>
        <source>この巻の作品一覧(&amp;W)...</source>
        <translation>本卷作品一覽(&amp;W)...</translation>
    </message>
    <message>
        <source>作品一覧を読めませんでした：%1</source>
        <translation>無法讀取作品一覽：%1</translation>
    </message>
    <message>
        <source>文字情報(&amp;I)...</source>
        <translation>字元資訊(&amp;I)...</translation>
    </message>
</context>
<context>
    <name>koten::CNoBookPage</name>
    <message>
        <source>本のデータがありません</source>
        <translation>沒有書籍資料</translation>
    </message>
    <message>
        <source>既定の本（chinese-poetry の詩文集）をここで作れます。npm で資料を取り寄せて %1 に本を作り、できしだい開きます。数分かかることがあります。</source>
        <translation>可在此產生預設書籍（chinese-poetry 詩文集）：用 npm 取得資料，在 %1 產生書籍，完成後即開啟。可能需要幾分鐘。</translation>
    </message>
    <message>
        <source>既定の本を作る</source>
        <translation>產生預設書籍</translation>
    </message>
    <message>
        <source>コマンドでは koten-tool build --default で同じ本が作れます。</source>
        <translation>在命令列中，koten-tool build --default 可產生同一本書。</translation>
    </message>
    <message>
        <source>資料を取り寄せています（npm と OpenCC）…</source>
        <translation>正在取得資料（npm 與 OpenCC）…</translation>
    </message>
    <message>
        <source>本を組んでいます…</source>
        <translation>正在編排書籍…</translation>
    </message>
    <message>
        <source>本を組んでいます：%1</source>
        <translation>正在編排書籍：%1</translation>
    </message>
    <message>
        <source>索引を書いています…</source>
        <translation>正在寫入索引…</translation>
    </message>
    <message>
        <source>既定の本の作成を始めています…</source>
        <translation>正在開始產生預設書籍…</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>既定の本を作れませんでした。

%1</source>
        <translation>無法產生預設書籍。

%1</translation>
    </message>
    <message>
        <source>検索の補助ファイルを書いています…</source>
        <translation>正在寫入搜尋輔助檔案…</translation>
    </message>
</context>
<context>
    <name>koten::CPartChart</name>
    <message>
        <source>%L1 頁・%L2 箇所</source>
        <translation>%L1 頁・%L2 處</translation>
    </message>
</context>
<context>
    <name>koten::CSCrollToolBar</name>
    <message>
        <source>すべて選択</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>印刷</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>上の巻へ</source>
        <translation>上一卷</translation>
    </message>
    <message>
        <source>上の頁</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>次の頁</source>
        <translation>下一頁</translation>
    </message>
    <message>
        <source>次の巻へ</source>
        <translation>下一卷</translation>
    </message>
    <message>
        <source>上の検索結果</source>
        <translation>上一個檢索結果</translation>
    </message>
    <message>
        <source>次の検索結果</source>
        <translation>下一個檢索結果</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>前の結果の頁へ</source>
        <translation>上一個結果頁</translation>
    </message>
    <message>
        <source>次の結果の頁へ</source>
        <translation>下一個結果頁</translation>
    </message>
</context>
<context>
    <name>koten::CStartPage</name>
    <message>
        <source>前回の続きから読む：%1</source>
        <translation>繼續上次閱讀：%1</translation>
    </message>
    <message>
        <source>収録内容</source>
        <translation>收錄內容</translation>
    </message>
    <message>
        <source>部</source>
        <translation>部</translation>
    </message>
    <message>
        <source>書</source>
        <translation>書</translation>
    </message>
    <message>
        <source>巻</source>
        <translation>卷</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>頁</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>使用方法</translation>
    </message>
    <message>
        <source>読む：左の「目録」タブで巻を選ぶと、その巻の最初の頁が開きます。Ctrl+PgDn／Ctrl+PgUp で次・前の頁、Ctrl+Shift+PgDn／Ctrl+Shift+PgUp で次・前の巻へ。</source>
        <translation>閱讀：在左側「目錄」標籤中選擇一卷，即開啟該卷的第一頁。Ctrl+PgDn／Ctrl+PgUp 轉到下一頁／上一頁，Ctrl+Shift+PgDn／Ctrl+Shift+PgUp 轉到下一卷／上一卷。</translation>
    </message>
    <message>
        <source>F3／Alt+F3 で頁の中の次・前の検索語へ、Ctrl+F3／Ctrl+Shift+F3 で次・前の結果の頁へ。</source>
        <translation>F3／Alt+F3 轉到本頁的下一個／上一個檢索詞，Ctrl+F3／Ctrl+Shift+F3 轉到下一個／上一個結果頁。</translation>
    </message>
    <message>
        <source>検索：「検索」タブでキーワードを入力し、Enter を押します。検索範囲は目録で選んだ部・書・巻、または「全体」です。一覧の行を選ぶと、その頁が検索語に印を付けて開きます。</source>
        <translation>檢索：在「檢索」標籤中輸入關鍵詞並按 Enter。檢索範圍是在目錄中選擇的部、書、卷，或「全書」。選擇列表中的一行，即開啟該頁並標出檢索詞。</translation>
    </message>
    <message>
        <source>Ctrl+G で書名・巻・頁、または作品の題を指定して移動します（例：唐詩三百首 五言絕句 3、李白 靜夜思）。「一覧」の「この巻の作品一覧」で巻の作品を選べます。</source>
        <translation>Ctrl+G 按書名、卷、頁或作品題目跳轉（例：唐詩三百首 五言絕句 3、李白 靜夜思）。「一覽」選單的「本卷作品一覽」可從本卷作品中選擇。</translation>
    </message>
</context>
<context>
    <name>koten::CWorksDlg</name>
    <message>
        <source>作品一覧 %1</source>
        <translation>作品一覽 %1</translation>
    </message>
    <message>
        <source>題</source>
        <translation>題目</translation>
    </message>
    <message>
        <source>作者</source>
        <translation>作者</translation>
    </message>
    <message>
        <source>頁</source>
        <translation>頁</translation>
    </message>
    <message>
        <source>題・作者で絞り込み</source>
        <translation>按題目或作者篩選</translation>
    </message>
    <message>
        <source>この巻には題のある作品がありません。</source>
        <translation>本卷沒有帶題目的作品。</translation>
    </message>
    <message numerus="yes">
        <source>%n 首</source>
        <translation>
            <numerusform>%n 首</numerusform>
        </translation>
    </message>
    <message>
        <source>開く</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>關閉</translation>
    </message>
</context>
</TS>
