<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BookCheckWindow</name>
    <message>
        <source>教科書の点検</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点検しています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>問題</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対処</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点検し直す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだ問題を直します（変更は先に見せます）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClassRecordsWindow</name>
    <message>
        <source>クラスの記録</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印刷…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表を印刷します（プリンターがなければ PDF に保存します）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVに書き出す…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表をCSVファイルに保存します（表計算ソフトで開けます）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileToolWindow</name>
    <message>
        <source>ファイルツール</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴミ箱へ捨てる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルの削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダPACKへコピー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫へコピー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>片付けを止めて戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連番で変換</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像ファイル名変換</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変換後のファイル名</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LearnerNameDialog</name>
    <message>
        <source>名前の入力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前.txtを記憶</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前登録</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>記憶しないで終える</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全角文字かアルファベット≪ /\*&lt;&gt;スペースは除く ≫</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageEditorWindow</name>
    <message>
        <source>Norvixエディター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトル上</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ボタンの名前</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(LOOKでチェック)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトル下</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#2行目（LOOKで検索されない）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトルのヘルプ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>右</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像の読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DblClickで起動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MW作品の読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>※ コメントは，ページに表示されないが検索される。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOTFIND を書くとページ全体が検索されない。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ボタン保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スクリプトを追加保存して終了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存して終了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存しないで終了</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayerWindow</name>
    <message>
        <source>再生</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最初へ</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecorderWindow</name>
    <message>
        <source>録音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>マイクの音の大きさ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>停止して保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchWindow</name>
    <message>
        <source>全部</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ここに検索用語を書き込む</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページのテキストを検索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>見出しを検索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索結果を取り消す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タグ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索結果で新しい見出し作成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索結果</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>既定に戻す</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TagMoveWindow</name>
    <message>
        <source>ボタンの移動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動して終える</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;移 動&#x3000;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>移動しないで終える</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::app</name>
    <message>
        <source>教科書の点検</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前のリンクへ戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>後のリンクへ進む</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IExplorerによる表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページをクリックで拡大</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>白紙作成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダに白紙のページを追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>作品フォルダ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴミ消</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リンク切れの画像を削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印刷</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左クリックで見えてる画面だけ印刷/右クリックでクリップボードへ転送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>見てる画面に名前をつけて保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>チェックのついたページを合体する</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保庫</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫へコピー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫に入れたページを見る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダを左クリックでページの検索/右クリックで検索のページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左：見出しにある語にリンク/右：リンク解除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このフォルダの解説</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>左：HOMEから読み直し/右：再表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページごとに録音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音した音の再生</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MWEXの起動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前の入力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルだけを取り込めます（ウェブのアドレスや文字は取り込めません）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クリップボードに貼り付けられるファイルや画像がありません。ファイルマネージャーでファイルをコピーしてから貼り付けてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ほかのファイルを取り込んでいます。終わってからもう一度どうぞ。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを取り込んでいます…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取り込みを中止しました。この取り込みでコピーしたファイルとページは消しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取り込みを中止しましたが、次のファイルを消せませんでした。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取り込めなかったファイルがあります。
%1

取り込んだファイル: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>なし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次のものは、ページを作らずにこのフォルダへコピーしました。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同じ名前のファイルがあったので、次の名前でコピーしました。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しい教科書「%1」を始めるためのファイルを、%2 に作りました。

教科書のフォルダ: %1
起動用のファイル: %3
デスクトップの項目: %4（アイコン: %5）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

一緒に渡されたほかのファイル（%1 個）は取り込んでいません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

デスクトップのアプリケーションの一覧にも「%1」を加えますか。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アプリケーションの一覧に「%1」を加えました。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中止しています。ここまでにしたことを元に戻しています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
%1 / %2 ファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;%1 / %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: 起動用のファイルを作ったので、取り込みませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同じ名前のファイルがあったので、別の名前でコピーしました: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページを調べています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを変えています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中止しました。ファイルは元のままです。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴミ箱がないため、何も削除しませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫（PACK)へコピー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが選ばれていないため、何もしませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不用なファイルが見つかりません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>リンク切れファイルの削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タグの表示順を変えます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイル名を書き換えていいですか</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元に戻しています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元に戻しました: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元に戻す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習の記録のページを今の学習者の記録に向けられません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クラスの記録…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クリックすると閉じます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印刷できませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web ページ (*.htm *.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページを保存できませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページの拡大率を覚えられませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページの絵をクリップボードにコピーしました。ほかのプログラムに貼り付けられます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前の印刷が終わるまでお待ちください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このフォルダには解説のページ（%1）がありません。ヘルプのアドレスも決められていないため、開くページがありません。「設定」で「ヘルプのアドレス」を入れると、このボタンでそのページが開きます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプのページを開けません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>しばらく，お待ちください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テキストエディター</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>お絵かきソフト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音ソフト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows プログラムの実行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ヘルプのアドレス</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しいフォルダのヘルプ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プラグインのページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ウェブ検索（%1 が検索語）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダウンロードの名乗り</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>窓の倍率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定ファイルの一部が壊れているため、その行を使わずにいます（%1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定ファイルの一部が壊れています（%1）。
読める設定とこの画面の設定で書き直しますか？（元のファイルは %2 として残します）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（なし：ヘルプボタンは案内だけ）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（自動）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを選ぶ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>環境変数 %1 が優先: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定を保存できません。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>はじめ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一番上のボタンに戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タグを大きく</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タグを小さく</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1。よろしいですか</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>言語</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デスクトップの言語に合わせる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次に起動したときから変わります</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::authoring</name>
    <message>
        <source>作品ファイルを読み込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>マイクロワールドの作品ファイルではありません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>作品ファイルをコピーできません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>白紙作成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML (*.htm*);;全部 (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>白紙のページを保存できませんでした。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合体するタグがありません。
合体するタグを右クリックしてチェック入りタグを作ってください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込めないページは合体しませんでした: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>まとめのページを保存できませんでした。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このページには文字コードを読み取れない部分があります。書き直すとその部分が失われるため、変更しません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このページは開いた後にほかの場所で変更されました。
%1
変更日時: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
変更した人: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

上書きして保存しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存すると別の文字コードのページとして読まれるため、保存しません。元のファイルはそのままです: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページを保存できませんでした。元のファイルはそのままです。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像の読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像ファイル (*.jpg *.jpeg *.bmp);;JPEG画像ファイル (*.jpg *.jpeg);;BMP画像ファイル (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MW作品の読み込み</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>マイクロワールド作品 (*.mwx *.mw2);;マイクロワールドEX (*.mwx);;マイクロワールドPro (*.mw2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更を保存しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存しない</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像を読み込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像をコピーできません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::browser</name>
    <message>
        <source>ページを表示するブラウザーのプロセスが異常終了しました（コード %1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブラウザーの補助プログラム %1 が見つかりません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ブラウザーの補助プログラム QtWebEngineProcess が見つかりません（%1）。Qt WebEngine を入れ直してください。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::commands</name>
    <message>
        <source>学習者</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込めません: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>合計</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>平均</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVに書き出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>/クラスの記録.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSVを保存できませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」は整数ではありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダウンロードを中止しました。ファイルは書き込んでいません。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダウンロードできませんでした。
%1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダウンロードできませんでした（HTTP %1）。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダウンロードが途中で切れました。ファイルは書き込んでいません。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プログラムが見つかりません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows のプログラムを動かせません（wine がないか、NORVIX_WINDOWS_RUNNER が設定されていません）。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルのコマンドではありません: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音はこの環境ではまだ使えません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>絵を描くプログラムを起動できません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>絵を描くプログラムが見つかりません（設定の NORVIX_PAINT で選べます）。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダがありません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダを開けません（ファイルマネージャーが見つかりません）。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ダウンロードしています…
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コピーするファイルがありません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コピーしています…
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プログラムを起動できません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>マイクロワールドEXを起動できません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表示しているページがありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web ブラウザーを起動できません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このページが次の場所にファイルを書き込もうとしています…

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
（リンク %1 の先）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

コピー元: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

書き込んでもよろしいですか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書き込みを取りやめました。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
名前は学習記録のファイル名になります。ファイル名に使えない &apos; * ? &quot; | / \ &lt; &gt; は「_」に置き換えられます。
スペースを入れると、最初のスペースの前までが名前になります。空のときは「Norvix」になります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習記録を保存できませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習記録を削除できません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習記録を読み込めません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習記録の場所が history フォルダの外です: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>記録ファイルの場所が教科書フォルダの外です: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一番上のタグへ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一番上のタグに戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[階層%1] に戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Byte 完了しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1を起動中!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>マイクロワールドEXの %1 を起動中!!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::housekeeping</name>
    <message>
        <source>（元に戻しました）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページは点検のあとで変わっています: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2（%3）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点検しています…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダを読めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ページ: エラー %2、警告 %3、情報 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫（PACK）: エラー %1、警告 %2、情報 %3（教科書の数には入りません）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 をこのように直します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前:
%1

後:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>やめる</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>直せませんでした。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中を読めないフォルダがあるため、取りやめました（そこのページが使うファイルが分かりません）: %1（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読めないページがあるため、使われていないファイルを決められません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ファイルをゴミ箱へ移しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ファイルを削除しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ファイルをゴミ箱へ移し、%2 ファイルを削除しました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ファイルを書庫（PACK）へコピーしました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同じ名前のファイルがあります: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を変えられません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが変わっています: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

元に戻せませんでした: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
まだ元に戻っていないもの:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
次に起動したときに、もう一度元に戻します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが見つかりません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダに書き込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前回の変更がまだ元に戻っていないため、何も変えませんでした（次に起動したときに元に戻します）: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（変更の記録を書けないため、何も変えませんでした）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを変えられません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&#x3000;（%1 でも使用）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>選んだ %1 ファイルをゴミ箱へ移していいですか</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更の記録を読めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫へのコピー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルの削除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>削除の取り消し</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前の変更</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を戻せません: %1 → %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元の名前のファイルがあるため戻せません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページを読めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページが変わっているため戻せません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コピーを消せません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更の記録に書き込めません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元に戻す途中で止めました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>・</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>・ほか %1 件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書き換えたままのページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前が変わったままのファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>残っているコピー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴミ箱に移したままのファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前回中断されたファイルの変更を元に戻せませんでした: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前回中断された%1は最後まで済んでいました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前回中断された%1を元に戻せませんでした: %2
まだ元に戻っていないもの:
%3
次に起動したときに、もう一度元に戻します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前回中断された%1を元に戻しました: %2 件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
ゴミ箱に移したままのファイル（ゴミ箱から戻せます）:
・</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
・</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>対象とする画像ファイルが見つかりません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字を読めないページは書き換えません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読めないページがあります: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を変えると %1 の GO %2 が %3 を選べなくなります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ファイルの名前を変えました（%2 ページを書き換え）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ファイルの名前を変えます（%2 ページを書き換え）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像ファイル名を %1+数字に書き換えていいですか</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変換後の名前が使われています。&#x3000;%1を別の文字列にしてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読めないページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルの権限を確かめてください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中を読めないフォルダ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダの権限を確かめてください（それまで「ゴミ消」と名前の変更はできません）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが見つからない参照</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを置くか、参照を直してください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大文字・小文字を無視したときだけ当たる参照</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「直す」でファイルの本当の名前に書き換えます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「\」で区切った参照</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「\」を「/」に書き換えてください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行き先のページがない GO・GOSUB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を直すか、そのページを作ってください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダが見つからない DIR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダを作るか、名前を直してください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GOSUB から来ることのない RETURN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GOSUB でこのフォルダのページを呼ぶか、RETURN を消してください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>何も見つからない LOOK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>語を直すか、その語をタイトルに持つページを作ってください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>括弧の合わないコマンド</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;数[…][…] の形に直してください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>問題の記述と合わなくなったスクリプト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「直す」でスクリプトを作り直します</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スクリプトが作られていない問題</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エディタの「ボタン保存」で保存してください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文字コードの誤り</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正しい文字コードで保存し直してください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>宣言と違う文字コード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タグで切れるタイトル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトルを短くするか、「#」で2行に分けてください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音の名前が同じページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>どちらかのページの名前を変えてください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>どのページも使わないファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>いらなければ「ゴミ消」でゴミ箱に移せます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOTFIND で検索から外したページ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>検索に出したいときは NOTFIND を消してください</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>エラー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>警告</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>情報</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このページには、ここから同じ種類の問題がほかに %1 件あります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ページを読めません（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダの中を読めないため、そこのページは点検していません（%1）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」というファイルがありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」は大文字・小文字を無視したときだけ「%2」に当たります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」は「\」を「/」と読んだときだけ見つかります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GO の名前「%1」に当たるページがこのフォルダにありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DIR のフォルダ「%1」がありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RETURN がありますが、このフォルダへの GOSUB がどのページにもありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOOK の語「%1」をタイトルに持つページがありません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>コマンド「%1」の括弧が合っていません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>問題の書き方が、作られたスクリプトのあとで変えられています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>問題の書き方がありますが、スクリプトが作られていません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 として読めないバイトがあります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>charset は %1 ですが、中身は %2 です</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タグには「%1」までしか出ず、「%2」が切れます</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音「%1」を %2 と共有しています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」はどのページからも使われていません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOTFIND があるので検索に出ません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>点検したフォルダ: %1
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
== 書庫（PACK）: 教科書の数には入りません ==
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫 </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::importing</name>
    <message>
        <source>貼り付けた画像を保存できません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>貼り付けた画像の時刻を付けられません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダをそれ自身の中にはコピーできません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダを作れません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この形式（%1）の画像はページに表示できないため、取り込みませんでした。JPEG などに変換してから取り込んでください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>作品ファイルを読み込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
コピーしたファイルを消せませんでした: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルがありません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイコンの絵を読めません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>絵の名前がないので、起動用のファイルを作れません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」はもうあります。置き換えません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」はフォルダではありません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>プログラムが見つかりません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>起動用のファイルを作れません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>教科書フォルダを作れません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>アイコンを保存できません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>デスクトップ項目を読めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>画像の大きさを読めません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::media</name>
    <message>
        <source>古い一覧画像を消せません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一覧画像を作れません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>そのファイルは開けません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>入力を開けません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>入力から読めません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>入力が止まりました</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>入力：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前のない入力</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音を %1 に保存できません：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 から録音できません：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>再開</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 に録音を保存できません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音が録音されませんでした</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 を保存できません。新しい録音は %2 に残っています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前の録音 %1 をゴミ箱に移せません。
%2

前の録音を完全に削除して、新しい録音に置き換えますか？
「いいえ」なら前の録音は残し、新しい録音を %3 に保存します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
新しい録音は %1 に残っています</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音に使えるマイクが見つかりません。マイクをつないでから、もう一度録音してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 を作れません：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>録音のプログラムを起動できません：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1を削除してもいいですか</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::navigation</name>
    <message>
        <source>フォルダを開けません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが見つかりません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>書庫</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを読み込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>！  タグチェックのオン，オフ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>⊿&#x3000;タグの表示順を変える</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>abc タグをファイル名順に表示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ ]  ページの修正</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>■  ページのソース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>/~&#x3000;削除/名前変換</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>貼り付け</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>クラスの記録…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✓&#x3000;教科書の点検</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>◎&#x3000;設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>×&#x3000;終了</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::output</name>
    <message>
        <source>PDF に保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印刷を始められません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>印刷できませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::platform</name>
    <message>
        <source>フォルダに書き込めません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このファイルは書き換えの途中です。しばらくしてからもう一度お試しください: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ほかのコンピュータまたはプログラムが使用中のため、ファイルを書き換えられませんでした: %1
使用中: %2（%3、プロセス %4）
しばらくしてからもう一度お試しください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ほかのコンピュータまたはプログラムが使用中のため、ファイルを書き換えられませんでした: %1
しばらくしてからもう一度お試しください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルをロックできません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存用の一時ファイルを作れません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>一時ファイルを元のファイルに置き換えられませんでした（元のファイルはそのままです）。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中止しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを読み込めません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを読み込めません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中断された保存や録音の一時ファイルを %1 個ゴミ箱に移しました: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定を読むための一時ファイルを作れません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定の一時ファイルを作れません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定ファイル %1 の一部が壊れています（%2）。読める設定だけを使います。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ほか %1 行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 行目（文字として読めません）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 行目「%2」</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>、</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>壊れた設定ファイルを %1 として残せません: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定ファイルの一部が壊れています（%1）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定ファイルに書き込めません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定ファイルのフォルダを作れません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを読み込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴミ箱ではないものが同じ名前であります</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 にゴミ箱を作れません（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 を開けません（%2）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ホームフォルダの場所が分かりません</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルが見つかりません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このドライブにはゴミ箱がないため、ゴミ箱に移せません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴミ箱に移せません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴミ箱に移せません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ゴミ箱から戻せません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>削除できません: %1
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ほか %1 ファイル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次のファイルはドライブにゴミ箱がないため、ゴミ箱に移せません。
%1

元に戻せないように完全に削除してもいいですか？

%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>norvix::search</name>
    <message>
        <source>文字コードを正しく読み取れないため、ページを書き換えません: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ソート中!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ファイルを読み込めません: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
