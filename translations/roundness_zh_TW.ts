<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CapabilityPanel</name>
    <message>
        <source>%1, stage %2 from part %3</source>
        <translation>%1，階段 %2，自工件 %3 起</translation>
    </message>
    <message>
        <source>reason: %1</source>
        <translation>原因：%1</translation>
    </message>
    <message>
        <source>parts: %1   mean: %2 mm   s: %3 mm</source>
        <translation>工件：%1   平均：%2 mm   s：%3 mm</translation>
    </message>
    <message>
        <source>limits from %1 parts (preliminary)</source>
        <translation>界限由 %1 件工件求得（暫定）</translation>
    </message>
    <message>
        <source>limits from %1 parts (frozen)</source>
        <translation>界限由 %1 件工件求得（已凍結）</translation>
    </message>
    <message>
        <source>centre %1   UCL %2   LCL %3 mm</source>
        <translation>中心線 %1   UCL %2   LCL %3 mm</translation>
    </message>
    <message>
        <source>lower limit %1   upper limit %2 mm</source>
        <translation>規格下限 %1   規格上限 %2 mm</translation>
    </message>
    <message>
        <source>Weibull: shape %1   scale %2 mm</source>
        <translation>Weibull：形狀 %1   尺度 %2 mm</translation>
    </message>
    <message>
        <source>signals: %1</source>
        <translation>訊號：%1</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>MR̄ %1   MR UCL %2   the base&apos;s σ within %3 mm</source>
        <translation>MR̄ %1   MR 上限 %2   基準的組內 σ %3 mm</translation>
    </message>
    <message>
        <source>σ within the stage (MR̄ / 1.128): %1 mm</source>
        <translation>本階段的組內 σ（MR̄ / 1.128）：%1 mm</translation>
    </message>
    <message>
        <source>stable: %1 beyond the limits, %2 moving ranges beyond theirs</source>
        <translation>穩定：%1 點超出管制界限，%2 個移動全距超出其上限</translation>
    </message>
    <message>
        <source>not stable: %1 beyond the limits, %2 moving ranges beyond theirs</source>
        <translation>不穩定：%1 點超出管制界限，%2 個移動全距超出其上限</translation>
    </message>
    <message>
        <source>out of tolerance: %1 of %2 parts (%3 ppm); expected %4 ppm</source>
        <translation>超出公差：%2 件中 %1 件（%3 ppm）；預期 %4 ppm</translation>
    </message>
    <message>
        <source>Parts per class</source>
        <translation>每組工件數</translation>
    </message>
</context>
<context>
    <name>Configuration</name>
    <message>
        <source>Tolerance ignored: %1</source>
        <translation>已忽略公差：%1</translation>
    </message>
    <message>
        <source>Size limit ignored: &apos;%1&apos; is no diameter in 0.0001 mm steps within 14.9000…14.9999 mm</source>
        <translation>已忽略尺寸界限：「%1」不是介於 14.9000…14.9999 mm、以 0.0001 mm 為步距的直徑</translation>
    </message>
    <message>
        <source>Size limits ignored: the smallest diameter %1 mm is above the largest %2 mm</source>
        <translation>已忽略尺寸界限：最小直徑 %1 mm 大於最大直徑 %2 mm</translation>
    </message>
    <message>
        <source>Operator ignored: %1</source>
        <translation>已忽略操作員：%1</translation>
    </message>
    <message>
        <source>the ID is empty</source>
        <translation>編號是空的</translation>
    </message>
</context>
<context>
    <name>DatabaseLink</name>
    <message>
        <source>%1 parts waiting</source>
        <translation>%1 個工件待送</translation>
    </message>
    <message>
        <source>%1 readings waiting</source>
        <translation>%1 筆讀數待送</translation>
    </message>
    <message>
        <source>%1 stages waiting</source>
        <translation>%1 個階段待送</translation>
    </message>
    <message>
        <source>Setting database ignored: a password is never kept in roundness.conf; put it in ~/.pgpass or a pg_service.conf entry</source>
        <translation>已忽略 database 設定：密碼絕不保存在 roundness.conf；請放在 ~/.pgpass 或 pg_service.conf 的項目中</translation>
    </message>
    <message>
        <source>Setting database ignored: %1</source>
        <translation>已忽略 database 設定：%1</translation>
    </message>
    <message>
        <source>Database not used: %1</source>
        <translation>未使用資料庫：%1</translation>
    </message>
    <message>
        <source>Database: %1 (%2)</source>
        <translation>資料庫：%1（%2）</translation>
    </message>
    <message>
        <source>nothing waiting</source>
        <translation>無待送資料</translation>
    </message>
    <message>
        <source>Database: caught up, everything confirmed</source>
        <translation>資料庫：已追上，全部已確認</translation>
    </message>
    <message>
        <source>Database: row skipped, it cannot be read: %1</source>
        <translation>資料庫：略過無法讀取的一列：%1</translation>
    </message>
    <message>
        <source>the database has schema version %1, newer than this program&apos;s %2; nothing is sent until the program is updated</source>
        <translation>資料庫的結構描述版本為 %1，比本程式的 %2 新；在更新程式之前不會傳送任何資料</translation>
    </message>
    <message>
        <source>progress not kept: %1</source>
        <translation>進度未能保存：%1</translation>
    </message>
    <message>
        <source>Database: %1</source>
        <translation>資料庫：%1</translation>
    </message>
    <message>
        <source>Database: %1 · %2</source>
        <translation>資料庫：%1 · %2</translation>
    </message>
    <message>
        <source>Database: %1%2</source>
        <translation>資料庫：%1%2</translation>
    </message>
    <message>
        <source> (TLS)</source>
        <translation>（TLS）</translation>
    </message>
    <message>
        <source>Station: %1, UUID %2</source>
        <translation>工作站：%1，UUID %2</translation>
    </message>
    <message>
        <source>Last confirmed: %1</source>
        <translation>最後確認：%1</translation>
    </message>
    <message>
        <source>not yet</source>
        <translation>尚未</translation>
    </message>
    <message>
        <source>Rows skipped (cannot be read): %1, the last %2</source>
        <translation>略過的列（無法讀取）：%1，最後一列 %2</translation>
    </message>
    <message>
        <source>the database has schema version %1, older than this program&apos;s %2, and this station may not upgrade it (%3); nothing is sent until the tables&apos; owner runs: roundness --database-schema --from %1 | psql</source>
        <translation>資料庫的結構描述版本為 %1，比本程式的 %2 舊，而本工作站無權升級它（%3）；在資料表擁有者執行 roundness --database-schema --from %1 | psql 之前，不會傳送任何資料</translation>
    </message>
    <message>
        <source>the libpq defaults</source>
        <translation>libpq 的預設值</translation>
    </message>
    <message>
        <source>Database: %1 rows differ from the server&apos;s, the last %2</source>
        <translation>資料庫：%1 列與伺服器上的不同，最後一列 %2</translation>
    </message>
    <message>
        <source>Rows the server held already: %1</source>
        <translation>伺服器已有的列：%1</translation>
    </message>
    <message>
        <source>Database: %1, sent at the next start</source>
        <translation>資料庫：%1，下次啟動時傳送</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Database: rows skipped: %1, the last %2</source>
        <translation>資料庫：已略過 %1 筆資料列，最後一筆 %2</translation>
    </message>
    <message>
        <source>Database: the station UUID is not kept in the settings: %1</source>
        <translation>資料庫：工作站 UUID 未保存於設定中：%1</translation>
    </message>
</context>
<context>
    <name>DiameterProfilePlot</name>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Diameter (mm)</source>
        <translation>直徑（mm）</translation>
    </message>
    <message>
        <source>diameters</source>
        <translation>直徑</translation>
    </message>
    <message>
        <source>average</source>
        <translation>平均值</translation>
    </message>
    <message>
        <source>size limits</source>
        <translation>尺寸界限</translation>
    </message>
</context>
<context>
    <name>FailureWords</name>
    <message>
        <source>&apos;%1&apos; is not a number in mm</source>
        <translation>「%1」不是以毫米表示的數字</translation>
    </message>
    <message>
        <source>the tolerance must be above 0 and below 0.1 mm, not %1</source>
        <translation>公差必須大於 0 且小於 0.1 mm，而不是 %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 has another header: rows go to %2</source>
        <translation>%1 的標頭不同：資料列改寫入 %2</translation>
    </message>
    <message>
        <source>udev cannot be reached</source>
        <translation>無法連上 udev</translation>
    </message>
    <message>
        <source>udev cannot list the tty devices</source>
        <translation>udev 無法列出 tty 裝置</translation>
    </message>
    <message>
        <source>%1 is not a regular file: rows go to %2</source>
        <translation>%1 不是一般檔案：資料列改寫入 %2</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MB</source>
        <translation>%1 大於 1 MB</translation>
    </message>
    <message>
        <source>a part has at most %1 readings, not %2</source>
        <translation>一個零件最多 %1 筆讀數，而不是 %2 筆</translation>
    </message>
    <message>
        <source>reading %1 (%2) is not a gauge reading: %3</source>
        <translation>第 %1 筆讀數（%2）不是量規讀數：%3</translation>
    </message>
    <message>
        <source>%1: cannot draw the page</source>
        <translation>%1：無法繪製頁面</translation>
    </message>
    <message>
        <source>%1: cannot finish the page</source>
        <translation>%1：無法完成頁面</translation>
    </message>
    <message>
        <source>there is no stage %1</source>
        <translation>沒有階段 %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has more than 5 decimals: the records keep a roundness to 0.00001 mm</source>
        <translation>「%1」超過 5 位小數：紀錄中的真圓度只保留到 0.00001 mm</translation>
    </message>
    <message>
        <source>%1 is not a regular file: left alone</source>
        <translation>%1 不是一般檔案：未予更動</translation>
    </message>
    <message>
        <source>%1 is in use by another station</source>
        <translation>%1 正由另一個工作站使用</translation>
    </message>
    <message>
        <source>%1 is in use by another station: process %2 (%3)</source>
        <translation>%1 正由另一個工作站使用：行程 %2（%3）</translation>
    </message>
    <message>
        <source>%1 is in use by another station: process %2</source>
        <translation>%1 正由另一個工作站使用：行程 %2</translation>
    </message>
    <message>
        <source>%1:%2: a row torn off</source>
        <translation>%1:%2：一列被截斷</translation>
    </message>
    <message>
        <source>%1:%2: %3 fields where %4 belong</source>
        <translation>%1:%2：有 %3 個欄位，應為 %4 個</translation>
    </message>
    <message>
        <source>%1:%2: %3 &apos;%4&apos;</source>
        <translation>%1:%2：%3「%4」</translation>
    </message>
    <message>
        <source>%1:%2: a figure is not a decimal of the records</source>
        <translation>%1:%2：有數值不是紀錄所用的小數</translation>
    </message>
    <message>
        <source>%1:%2: not an exclusion or an acceptance of a stage</source>
        <translation>%1:%2：不是階段的排除或接受</translation>
    </message>
    <message>
        <source>no answer from the server within %1 s</source>
        <translation>伺服器在 %1 秒內沒有回應</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>waiting for the server failed: %1</source>
        <translation>等待伺服器失敗：%1</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>the server did not take the rows</source>
        <translation>伺服器沒有接收這些資料列</translation>
    </message>
    <message>
        <source>the database link cannot be woken: %1</source>
        <translation>無法喚醒資料庫連線：%1</translation>
    </message>
    <message>
        <source>no random numbers for the station&apos;s UUID: %1</source>
        <translation>無法取得工作站 UUID 所需的亂數：%1</translation>
    </message>
    <message>
        <source>%1 does not hold a UUID: &apos;%2&apos;</source>
        <translation>%1 內沒有 UUID：「%2」</translation>
    </message>
    <message>
        <source>%1 line %2: %3</source>
        <translation>%1 第 %2 行：%3</translation>
    </message>
    <message>
        <source>%1 is another file than the one the server confirmed rows of (replaced, or archived and begun anew): sent from its first row; rows the server holds are not sent twice</source>
        <translation>%1 已不是伺服器確認過其資料列的那個檔案（已被取代，或已封存並重新開始）：從第一列起傳送；伺服器已有的列不會重複傳送</translation>
    </message>
    <message>
        <source>%1 changed up to line %2, which the server confirmed (a row edited or removed): read again from its start; rows the server holds are not sent twice, rows that differ from them are named</source>
        <translation>%1 在伺服器已確認的第 %2 行之前有變動（某列被修改或刪除）：從頭重新讀取；伺服器已有的列不會重複傳送，與之不同的列會被指出</translation>
    </message>
    <message>
        <source>%1 line %2: the server holds a row of this key with other contents; not sent (%3)</source>
        <translation>%1 第 %2 行：伺服器已有此鍵值但內容不同的列；未傳送（%3）</translation>
    </message>
    <message>
        <source>%1: the server held %2 of the %3 rows sent already (sent before, or one row twice in the file)</source>
        <translation>%1：傳送的 %3 列中有 %2 列伺服器已有（先前已傳送，或檔案中同一列出現兩次）</translation>
    </message>
    <message>
        <source>%1 line %2 was torn by a crash: it is closed and left out, the rows after it are whole</source>
        <translation>%1 第 %2 行因當機而不完整：已將它結束並略過，其後的資料列都完整</translation>
    </message>
    <message>
        <source>the server has not answered for %1 s: the connection is given up and made again</source>
        <translation>伺服器已 %1 秒沒有回應：放棄此連線並重新連線</translation>
    </message>
    <message>
        <source>%1 line %2: a row longer than %3 MB is not sent</source>
        <translation>%1 第 %2 行：超過 %3 MB 的資料列不傳送</translation>
    </message>
    <message>
        <source>the table roundness_schema holds no schema version: nothing is sent until the database&apos;s owner restores it</source>
        <translation>資料表 roundness_schema 沒有結構版本：在資料庫擁有者將它復原之前不傳送任何資料</translation>
    </message>
    <message>
        <source>the table roundness_schema is not this program&apos;s (%1): nothing is sent until the database&apos;s owner moves it away</source>
        <translation>資料表 roundness_schema 不是本程式的（%1）：在資料庫擁有者將它移走之前不傳送任何資料</translation>
    </message>
    <message>
        <source>the password file %1 may be read by others, so it is not used: make it private (chmod 600)</source>
        <translation>密碼檔 %1 可被其他人讀取，因此不使用：請將它設為私有（chmod 600）</translation>
    </message>
    <message>
        <source>the server says: %1</source>
        <translation>伺服器表示：%1</translation>
    </message>
    <message>
        <source>the server refuses this station&apos;s rows: its UUID %1 belongs to another role than %2 (records or settings copied from another station, or a UUID the administrator has not assigned to this role); nothing is sent</source>
        <translation>伺服器拒絕此工作站的資料列：其 UUID %1 屬於 %2 以外的另一個角色（記錄或設定從另一個工作站複製而來，或管理員尚未將此 UUID 指派給此角色）；不傳送任何資料</translation>
    </message>
    <message>
        <source>the station UUID %1 was also sent from %2 at %3: two PCs send as one station (records or settings copied?)</source>
        <translation>工作站 UUID %1 也曾於 %3 從 %2 傳送：兩台電腦以同一工作站身分傳送（記錄或設定是否被複製？）</translation>
    </message>
    <message>
        <source>the station UUID %2 in %1 is not the %4 in %3: the records folder or the settings come from another station; nothing is sent until the wrong one is removed</source>
        <translation>%1 中的工作站 UUID %2 與 %3 中的 %4 不同：記錄資料夾或設定來自另一個工作站；在移除錯誤的一方之前不傳送任何資料</translation>
    </message>
</context>
<context>
    <name>FormAnalysis</name>
    <message>
        <source>How the part is measured: the gauge takes two-point diameters at 30 angles, 6° apart, over half a turn. Each radius shown is half a diameter, so the roundness (largest minus smallest radius) is a two-point roundness, free of any error in centring the part.</source>
        <translation>量測方式：量規在半圈內每隔 6° 於 30 個角度量取兩點直徑。所示半徑皆為直徑的一半，因此真圓度（最大半徑減最小半徑）是兩點法真圓度，不受零件定心誤差影響。</translation>
    </message>
    <message>
        <source>The same diameters carry the even harmonics of the form: 2, 4, 6 ... 30 undulations per revolution (UPR). The bars show their amplitudes in the radius, in µm; UPR 2 is the ovality.</source>
        <translation>同一組直徑也帶有形狀的偶次諧波：每轉 2、4、6 … 30 個波（UPR）。長條顯示其在半徑上的振幅，單位 µm；UPR 2 即橢圓度。</translation>
    </message>
    <message>
        <source>Odd-lobed form (3, 5, 7 ... UPR, a shape of constant width) has the same diameter in every direction. It is invisible to this and to any two-point method: such a part shows no even harmonics and a roundness of 0 while it is not round. A V-block or a rotary-table (radial) measurement finds it.</source>
        <translation>奇數稜形（3、5、7 … UPR，定寬形狀）在每個方向的直徑都相同。本方法及任何兩點法都看不到它：這種零件沒有偶次諧波，真圓度顯示為 0，但實際上並不圓。需用 V 型塊或旋轉台（徑向）量測才能發現。</translation>
    </message>
</context>
<context>
    <name>FormTexts</name>
    <message>
        <source>%1 µm</source>
        <translation>%1 µm</translation>
    </message>
    <message>
        <source>The form analysis needs a complete part: %1 of %2 diameters so far.</source>
        <translation>形狀分析需要完整的零件：目前有 %1／%2 個直徑。</translation>
    </message>
    <message>
        <source>The form analysis needs a complete part of %1 diameters, not %2.</source>
        <translation>形狀分析需要 %1 個直徑的完整零件，而不是 %2 個。</translation>
    </message>
    <message>
        <source>The form analysis needs %1 diameters that are numbers.</source>
        <translation>形狀分析需要 %1 個為數值的直徑。</translation>
    </message>
    <message>
        <source>No even form: all %1 diameters are equal (odd-lobed form is not seen, see the note).</source>
        <translation>無偶次形狀：%1 個直徑全部相等（看不到奇數稜形，請見說明）。</translation>
    </message>
    <message>
        <source>Dominant form: %1 UPR, amplitude %2.</source>
        <translation>主要形狀：%1 UPR，振幅 %2。</translation>
    </message>
    <message>
        <source>Ovality (UPR 2): %1.</source>
        <translation>橢圓度（UPR 2）：%1。</translation>
    </message>
    <message>
        <source>Amplitude (µm)</source>
        <translation>振幅（µm）</translation>
    </message>
    <message>
        <source>Undulations per revolution (UPR)</source>
        <translation>每轉波數（UPR）</translation>
    </message>
</context>
<context>
    <name>FormWindow</name>
    <message>
        <source>Form of the part</source>
        <translation>零件形狀</translation>
    </message>
</context>
<context>
    <name>GaugeStudy</name>
    <message>
        <source>the file is empty</source>
        <translation>檔案是空的</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>無法讀取：%1</translation>
    </message>
    <message>
        <source>a study&apos;s own file names its type and tolerances: --type, --tolerance, --reference and --resolution are for a plain CSV</source>
        <translation>研究本身的檔案已載明其類型與公差：--type、--tolerance、--reference 與 --resolution 只用於一般 CSV</translation>
    </message>
    <message>
        <source>Gauge study %1 (type %2) of %3, set up %4</source>
        <translation>量具研究 %1（類型 %2），檔案 %3，設定於 %4</translation>
    </message>
    <message>
        <source>Mean diameter (mm)</source>
        <translation>平均直徑（mm）</translation>
    </message>
    <message>
        <source>Roundness (mm)</source>
        <translation>真圓度（mm）</translation>
    </message>
    <message>
        <source>a plain CSV (part,operator,trial,value) needs --type 1, 2 or 3</source>
        <translation>一般 CSV（part,operator,trial,value）需要 --type 1、2 或 3</translation>
    </message>
    <message>
        <source>a type 1 study needs --tolerance and --reference</source>
        <translation>類型 1 研究需要 --tolerance 與 --reference</translation>
    </message>
    <message>
        <source>Gauge study (type %1) of %2</source>
        <translation>量具研究（類型 %1），檔案 %2</translation>
    </message>
    <message>
        <source>every trial of a part by an operator is equal: no repeatability to test the interaction against</source>
        <translation>同一操作員對同一工件的每次試驗都相同：沒有重複性可用來檢定交互作用</translation>
    </message>
    <message>
        <source>the part × operator interaction (p = %1) is above α = %2: pooled into the repeatability</source>
        <translation>工件 × 操作員交互作用（p = %1）高於 α = %2：併入重複性</translation>
    </message>
    <message>
        <source>the part × operator interaction (p = %1) is at most α = %2: kept in the model</source>
        <translation>工件 × 操作員交互作用（p = %1）不高於 α = %2：保留於模型中</translation>
    </message>
    <message>
        <source>a negative variance estimate was set to 0</source>
        <translation>負的變異數估計值已設為 0</translation>
    </message>
    <message>
        <source>the part-to-part variance estimate was negative: set to 0</source>
        <translation>工件間變異數估計值為負：設為 0</translation>
    </message>
    <message>
        <source>every value is equal: no variation to share out (no percentages, ndc or verdict)</source>
        <translation>所有數值都相同：沒有變異可分配（無百分比、ndc 或判定）</translation>
    </message>
    <message>
        <source>no tolerance given: no percentages of the tolerance</source>
        <translation>未給公差：沒有佔公差的百分比</translation>
    </message>
    <message>
        <source>no measurement variation: the resolution is too coarse to judge (no ndc, no verdict)</source>
        <translation>沒有量測變異：解析度太粗，無法判斷（無 ndc、無判定）</translation>
    </message>
    <message>
        <source>the number of distinct categories %1 is below 5: the gauge cannot tell these parts apart well enough</source>
        <translation>可區分類別數 %1 低於 5：量具無法充分區分這些工件</translation>
    </message>
    <message>
        <source>the first line must be the header %1</source>
        <translation>第一行必須是標題列 %1</translation>
    </message>
    <message>
        <source>%1 fields where a row has 4 (part,operator,trial,value)</source>
        <translation>有 %1 個欄位，而一列應有 4 個（part,operator,trial,value）</translation>
    </message>
    <message>
        <source>the part or the operator is empty</source>
        <translation>工件或操作員是空的</translation>
    </message>
    <message>
        <source>the trial &apos;%1&apos; is not a whole number from 1 to %2</source>
        <translation>試驗「%1」不是 1 到 %2 的整數</translation>
    </message>
    <message>
        <source>the value &apos;%1&apos; is not a number (a &apos;.&apos; point)</source>
        <translation>數值「%1」不是數字（小數點用「.」）</translation>
    </message>
    <message>
        <source>the file is empty: the first line must be the header %1</source>
        <translation>檔案是空的：第一行必須是標題列 %1</translation>
    </message>
    <message>
        <source>a type 1 study&apos;s set-up needs both references and both tolerances</source>
        <translation>類型 1 研究的設定需要兩個參考值與兩個公差</translation>
    </message>
    <message>
        <source>no measurements</source>
        <translation>沒有量測值</translation>
    </message>
    <message>
        <source>a type 1 study measures one master: part &apos;%1&apos; after part &apos;%2&apos;</source>
        <translation>類型 1 研究只量測一個標準件：工件「%2」之後出現工件「%1」</translation>
    </message>
    <message>
        <source>a type 1 study has one operator: operator &apos;%1&apos; after operator &apos;%2&apos;</source>
        <translation>類型 1 研究只有一位操作員：操作員「%2」之後出現操作員「%1」</translation>
    </message>
    <message>
        <source>trial %1 is given twice (first on line %2)</source>
        <translation>試驗 %1 出現兩次（第一次在第 %2 行）</translation>
    </message>
    <message>
        <source>trial %1 is missing (the trials are numbered from 1)</source>
        <translation>缺少試驗 %1（試驗從 1 開始編號）</translation>
    </message>
    <message>
        <source>one trial only: a type 1 study needs two or more</source>
        <translation>只有一次試驗：類型 1 研究需要兩次以上</translation>
    </message>
    <message>
        <source>part &apos;%1&apos;, operator &apos;%2&apos;, trial %3 is given twice (first on line %4)</source>
        <translation>工件「%1」、操作員「%2」、試驗 %3 出現兩次（第一次在第 %4 行）</translation>
    </message>
    <message>
        <source>one part only: a GR&amp;R study needs two parts or more (10 usual)</source>
        <translation>只有一個工件：GR&amp;R 研究需要兩個以上工件（通常為 10 個）</translation>
    </message>
    <message>
        <source>a type 3 study has one operator; the file names %1: use type 2</source>
        <translation>類型 3 研究只有一位操作員；檔案中有 %1 位：請用類型 2</translation>
    </message>
    <message>
        <source>a type 2 study needs two operators or more; with one use type 3</source>
        <translation>類型 2 研究需要兩位以上操作員；只有一位時請用類型 3</translation>
    </message>
    <message>
        <source>one trial only: a GR&amp;R study needs two trials or more</source>
        <translation>只有一次試驗：GR&amp;R 研究需要兩次以上試驗</translation>
    </message>
    <message>
        <source>unbalanced: part &apos;%1&apos; has no measurement by operator &apos;%2&apos;</source>
        <translation>不平衡：操作員「%2」沒有量測工件「%1」</translation>
    </message>
    <message>
        <source>part &apos;%1&apos;, operator &apos;%2&apos;: trial %3 of %4 is missing</source>
        <translation>工件「%1」、操作員「%2」：缺少第 %3 次試驗（共 %4 次）</translation>
    </message>
    <message>
        <source>not a study&apos;s file</source>
        <translation>不是研究的檔案</translation>
    </message>
    <message>
        <source>the row is cut off</source>
        <translation>此列被截斷</translation>
    </message>
    <message>
        <source>%1 fields where a row has %2</source>
        <translation>有 %1 個欄位，而一列應有 %2 個</translation>
    </message>
    <message>
        <source>a second set-up row</source>
        <translation>第二個設定列</translation>
    </message>
    <message>
        <source>the type &apos;%1&apos; is not 1, 2 or 3</source>
        <translation>類型「%1」不是 1、2 或 3</translation>
    </message>
    <message>
        <source>a reference, tolerance or α of the set-up is not a number</source>
        <translation>設定中的參考值、公差或 α 不是數字</translation>
    </message>
    <message>
        <source>a row before the set-up row</source>
        <translation>設定列之前有資料列</translation>
    </message>
    <message>
        <source>the record &apos;%1&apos; is not setup, trial or discard</source>
        <translation>記錄類型「%1」不是 setup、trial 或 discard</translation>
    </message>
    <message>
        <source>a discard of a trial that is not there</source>
        <translation>捨棄了一個不存在的試驗</translation>
    </message>
    <message>
        <source>the diameter &apos;%1&apos; or the roundness &apos;%2&apos; is not a number</source>
        <translation>直徑「%1」或真圓度「%2」不是數字</translation>
    </message>
    <message>
        <source>no set-up row</source>
        <translation>沒有設定列</translation>
    </message>
    <message>
        <source>%1 placements: mean %2, s %3; reference %4, tolerance %5</source>
        <translation>%1 次放置：平均 %2，s %3；參考值 %4，公差 %5</translation>
    </message>
    <message>
        <source>bias %1: t %2, p %3 (%4 degrees of freedom)</source>
        <translation>偏差 %1：t %2，p %3（自由度 %4）</translation>
    </message>
    <message>
        <source>Cg %1, Cgk %2, resolution %3 % of the tolerance</source>
        <translation>Cg %1，Cgk %2，解析度為公差的 %3 %</translation>
    </message>
    <message>
        <source>verdict: capable</source>
        <translation>判定：具能力</translation>
    </message>
    <message>
        <source>verdict: not capable</source>
        <translation>判定：不具能力</translation>
    </message>
    <message>
        <source>verdict: cannot be judged</source>
        <translation>判定：無法判斷</translation>
    </message>
    <message>
        <source>part</source>
        <translation>工件</translation>
    </message>
    <message>
        <source>operator</source>
        <translation>操作員</translation>
    </message>
    <message>
        <source>part × operator</source>
        <translation>工件 × 操作員</translation>
    </message>
    <message>
        <source>repeatability</source>
        <translation>重複性</translation>
    </message>
    <message>
        <source>total</source>
        <translation>總計</translation>
    </message>
    <message>
        <source>type %1: %2 parts, %3 operators, %4 trials, α %5</source>
        <translation>類型 %1：%2 個工件，%3 位操作員，%4 次試驗，α %5</translation>
    </message>
    <message>
        <source>analysis of variance (source, df, SS, MS, F, p):</source>
        <translation>變異數分析（來源、自由度、SS、MS、F、p）：</translation>
    </message>
    <message>
        <source>variance components (variance, % of the study variation, % of the tolerance):</source>
        <translation>變異成分（變異數、佔研究變異 %、佔公差 %）：</translation>
    </message>
    <message>
        <source>repeatability (EV)</source>
        <translation>重複性（EV）</translation>
    </message>
    <message>
        <source>reproducibility (AV)</source>
        <translation>再現性（AV）</translation>
    </message>
    <message>
        <source>GRR</source>
        <translation>GRR</translation>
    </message>
    <message>
        <source>part to part (PV)</source>
        <translation>工件間（PV）</translation>
    </message>
    <message>
        <source>number of distinct categories: %1</source>
        <translation>可區分類別數：%1</translation>
    </message>
    <message>
        <source>verdict: acceptable</source>
        <translation>判定：可接受</translation>
    </message>
    <message>
        <source>verdict: conditionally acceptable</source>
        <translation>判定：有條件接受</translation>
    </message>
    <message>
        <source>verdict: not acceptable</source>
        <translation>判定：不可接受</translation>
    </message>
    <message>
        <source>every value is equal: the resolution is too coarse to judge the repeatability (no s, t, Cg, Cgk)</source>
        <translation>所有數值都相同：解析度太粗，無法判斷重複性（無 s、t、Cg、Cgk）</translation>
    </message>
    <message>
        <source>the gauge step is %1 % of the tolerance (5 % or more)</source>
        <translation>量具刻度為公差的 %1 %（5 % 以上）</translation>
    </message>
    <message>
        <source>the gauge step was not given: no resolution figure</source>
        <translation>未給量具刻度：沒有解析度數值</translation>
    </message>
    <message>
        <source>only %1 values: a type 1 study wants 10 to 100 (50 usual)</source>
        <translation>只有 %1 個數值：類型 1 研究需要 10 到 100 個（通常 50 個）</translation>
    </message>
    <message>
        <source>one operator (type 3): no reproducibility term, GRR is the repeatability</source>
        <translation>一位操作員（類型 3）：沒有再現性項，GRR 即重複性</translation>
    </message>
    <message>
        <source>the column %1 cannot hold &apos;%2&apos;</source>
        <translation>欄位 %1 不能存放「%2」</translation>
    </message>
</context>
<context>
    <name>LimitsDialog</name>
    <message>
        <source>Limits</source>
        <translation>界限</translation>
    </message>
    <message>
        <source>none</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Roundness tolerance (mm):</source>
        <translation>真圓度公差（mm）：</translation>
    </message>
    <message>
        <source>Smallest diameter (mm):</source>
        <translation>最小直徑（mm）：</translation>
    </message>
    <message>
        <source>Largest diameter (mm):</source>
        <translation>最大直徑（mm）：</translation>
    </message>
    <message>
        <source>An empty field judges nothing. Diameters lie within 14.9000 and 14.9999 mm, in the gauge&apos;s steps of 0.0001 mm; a value on its limit passes.</source>
        <translation>空白欄位不作判定。直徑須介於 14.9000 與 14.9999 mm 之間，以量規的 0.0001 mm 步距表示；恰在界限上的值為合格。</translation>
    </message>
    <message>
        <source>optional, e.g. drawing revision C</source>
        <translation>選填，例如：圖面改版 C</translation>
    </message>
    <message>
        <source>Reason for the change:</source>
        <translation>變更原因：</translation>
    </message>
</context>
<context>
    <name>PartIdRule</name>
    <message>
        <source>A part ID is one line: the line break in it is not taken.</source>
        <translation>零件編號只能是一行：其中的換行不予接受。</translation>
    </message>
    <message>
        <source>A part ID takes no control characters (U+%1).</source>
        <translation>零件編號不接受控制字元（U+%1）。</translation>
    </message>
    <message>
        <source>An operator ID is one line: the line break in it is not taken.</source>
        <translation>操作員編號只能是一行：其中的換行不予接受。</translation>
    </message>
    <message>
        <source>An operator ID takes no control characters (U+%1).</source>
        <translation>操作員編號不接受控制字元（U+%1）。</translation>
    </message>
</context>
<context>
    <name>PartReport</name>
    <message>
        <source>Part %1</source>
        <translation>零件 %1</translation>
    </message>
    <message>
        <source>Roundness report · part %1</source>
        <translation>真圓度報告 · 零件 %1</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>零件</translation>
    </message>
    <message>
        <source>Part ID</source>
        <translation>零件編號</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>序列埠</translation>
    </message>
    <message>
        <source>Readings</source>
        <translation>讀數</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1／%2</translation>
    </message>
    <message>
        <source>Maximum radius</source>
        <translation>最大半徑</translation>
    </message>
    <message>
        <source>Minimum radius</source>
        <translation>最小半徑</translation>
    </message>
    <message>
        <source>Average radius</source>
        <translation>平均半徑</translation>
    </message>
    <message>
        <source>Roundness</source>
        <translation>真圓度</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>判定</translation>
    </message>
    <message>
        <source>Diameters</source>
        <translation>直徑</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>編號</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>角度</translation>
    </message>
    <message>
        <source>Diameter (mm)</source>
        <translation>直徑（mm）</translation>
    </message>
    <message>
        <source>Form: even harmonics of the radius</source>
        <translation>形狀：半徑的偶次諧波</translation>
    </message>
    <message>
        <source>revision %1</source>
        <translation>第 %1 版</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>版次</translation>
    </message>
    <message>
        <source>%1 … %2 mm</source>
        <translation>%1 … %2 mm</translation>
    </message>
    <message>
        <source>at least %1 mm</source>
        <translation>至少 %1 mm</translation>
    </message>
    <message>
        <source>at most %1 mm</source>
        <translation>至多 %1 mm</translation>
    </message>
    <message>
        <source>Size limits</source>
        <translation>尺寸界限</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>不合格原因</translation>
    </message>
    <message>
        <source>Polar plot of the radius deviation</source>
        <translation>半徑偏差極座標圖</translation>
    </message>
    <message>
        <source>Diameters against the angle</source>
        <translation>直徑對角度</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>工作站</translation>
    </message>
    <message>
        <source>Gauge</source>
        <translation>量規</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>操作員</translation>
    </message>
    <message>
        <source>nobody signed in</source>
        <translation>無人登入</translation>
    </message>
</context>
<context>
    <name>PolarDeviationPlot</name>
    <message>
        <source>Scale: %1 µm per division</source>
        <translation>刻度：每格 %1 µm</translation>
    </message>
    <message>
        <source>measured</source>
        <translation>量測值</translation>
    </message>
    <message>
        <source>smallest and largest circle</source>
        <translation>最小與最大圓</translation>
    </message>
    <message>
        <source>tolerance zone</source>
        <translation>公差帶</translation>
    </message>
</context>
<context>
    <name>ProcessChartView</name>
    <message>
        <source>part</source>
        <translation>工件</translation>
    </message>
    <message>
        <source>part %1
%2</source>
        <translation>工件 %1
%2</translation>
    </message>
    <message>
        <source>Individuals (mm)</source>
        <translation>個別值（mm）</translation>
    </message>
    <message>
        <source>Moving ranges (mm)</source>
        <translation>移動全距（mm）</translation>
    </message>
    <message>
        <source>UCL</source>
        <translation>UCL</translation>
    </message>
    <message>
        <source>LCL</source>
        <translation>LCL</translation>
    </message>
    <message>
        <source>tolerance %1</source>
        <translation>公差 %1</translation>
    </message>
    <message>
        <source>size max %1</source>
        <translation>尺寸上限 %1</translation>
    </message>
    <message>
        <source>size min %1</source>
        <translation>尺寸下限 %1</translation>
    </message>
    <message>
        <source>stage %1</source>
        <translation>階段 %1</translation>
    </message>
</context>
<context>
    <name>ProcessNote</name>
    <message>
        <source>control limits need %1 parts: %2 so far</source>
        <translation>管制界限需要 %1 件工件：目前 %2 件</translation>
    </message>
    <message>
        <source>preliminary control limits from %1 parts; they are frozen at %2</source>
        <translation>由 %1 件工件求得的暫定管制界限；滿 %2 件時凍結</translation>
    </message>
    <message>
        <source>no lower control limit: the centre line minus 2.660 MR̄ is below 0</source>
        <translation>無管制下限：中心線減 2.660 MR̄ 小於 0</translation>
    </message>
    <message>
        <source>the tolerance changed within the stage: the last part&apos;s, %1 mm, is used</source>
        <translation>公差在此階段中有變更：採用最後一件的 %1 mm</translation>
    </message>
    <message>
        <source>capability needs %1 parts: %2 so far</source>
        <translation>製程能力需要 %1 件工件：目前 %2 件</translation>
    </message>
    <message>
        <source>no cpu: the roundness does not vary from part to part</source>
        <translation>無 cpu：真圓度在工件間沒有變異</translation>
    </message>
    <message>
        <source>the size limits changed within the stage: the last part&apos;s are used</source>
        <translation>尺寸界限在此階段中有變更：採用最後一件的界限</translation>
    </message>
    <message>
        <source>no size limits set: cp, cpk, pp and ppk need them</source>
        <translation>未設定尺寸界限：cp、cpk、pp 與 ppk 需要它們</translation>
    </message>
    <message>
        <source>no smallest diameter set: cp and pp need both size limits; cpk and ppk are from the largest alone</source>
        <translation>未設定最小直徑：cp 與 pp 需要兩個尺寸界限；cpk 與 ppk 僅依最大直徑計算</translation>
    </message>
    <message>
        <source>no largest diameter set: cp and pp need both size limits; cpk and ppk are from the smallest alone</source>
        <translation>未設定最大直徑：cp 與 pp 需要兩個尺寸界限；cpk 與 ppk 僅依最小直徑計算</translation>
    </message>
    <message>
        <source>no cp, cpk: the diameter does not vary from part to part</source>
        <translation>無 cp、cpk：直徑在工件間沒有變異</translation>
    </message>
    <message>
        <source>no pp, ppk: the diameter does not vary</source>
        <translation>無 pp、ppk：直徑沒有變異</translation>
    </message>
    <message>
        <source>normal control limits: the base cannot be fitted by a Weibull distribution (it needs %1 values at or above the gauge&apos;s step)</source>
        <translation>採用常態管制界限：基準無法擬合韋伯分布（需要 %1 個不小於量規步距的值）</translation>
    </message>
    <message>
        <source>points of the base beyond its own limits to review: %1; exclude them from the base or accept it</source>
        <translation>基準中超出其自身界限、待審查的點：%1；請將其排除於基準之外，或接受此基準</translation>
    </message>
    <message>
        <source>%1 of %2 roundness values are below the gauge&apos;s step of 0.00005 mm; the Weibull fit takes them as left-censored there</source>
        <translation>%2 個真圓度值中有 %1 個低於量規步距 0.00005 mm；韋伯擬合將其視為在該處左設限</translation>
    </message>
    <message>
        <source>no Weibull fit and no ppk: it needs %1 roundness values at or above the gauge&apos;s step of 0.00005 mm, there are %2</source>
        <translation>無韋伯擬合，亦無 ppk：需要 %1 個不小於量規步距 0.00005 mm 的真圓度值，目前有 %2 個</translation>
    </message>
    <message>
        <source>no Weibull fit and no ppk: the likelihood has no maximum (the roundness values above the gauge&apos;s step are all alike)</source>
        <translation>無韋伯擬合，亦無 ppk：概似函數沒有最大值（高於量規步距的真圓度值全部相同）</translation>
    </message>
    <message>
        <source>no control limits: the base&apos;s mean moving range, %1 mm, is below the gauge&apos;s step of %2 mm; its spread is a question for a gauge study, not a process signal</source>
        <translation>無管制界限：基準的平均移動全距 %1 mm 小於量規的一步 %2 mm；其變異是量測系統研究的問題，不是製程訊號</translation>
    </message>
    <message>
        <source>process not stable: %1 points beyond the limits</source>
        <translation>製程不穩定：%1 點超出界限</translation>
    </message>
    <message>
        <source>no roundness tolerance set: Ppk, Ppu and Cpu need it</source>
        <translation>未設定真圓度公差：Ppk、Ppu 與 Cpu 需要它</translation>
    </message>
    <message>
        <source>no Ppu: the roundness does not vary</source>
        <translation>無 Ppu：真圓度沒有變異</translation>
    </message>
    <message>
        <source>no largest diameter set: cpk and ppk need it</source>
        <translation>未設定最大直徑：cpk 與 ppk 需要它</translation>
    </message>
    <message>
        <source>no smallest diameter set: cpk and ppk need it</source>
        <translation>未設定最小直徑：cpk 與 ppk 需要它</translation>
    </message>
    <message>
        <source>one-sided: each part&apos;s largest diameter against the largest size; cp and pp are not given</source>
        <translation>單邊：各工件的最大直徑對尺寸上限；不提供 cp 與 pp</translation>
    </message>
    <message>
        <source>one-sided: each part&apos;s smallest diameter against the smallest size; cp and pp are not given</source>
        <translation>單邊：各工件的最小直徑對尺寸下限；不提供 cp 與 pp</translation>
    </message>
    <message>
        <source>process not stable: %1 points beyond the limits, %2 moving ranges beyond theirs</source>
        <translation>製程不穩定：%1 點超出界限，%2 個移動全距超出其上限</translation>
    </message>
</context>
<context>
    <name>ProcessReport</name>
    <message>
        <source>parts %1, mean %2 mm, standard deviation %3 mm</source>
        <translation>工件 %1 件，平均 %2 mm，標準差 %3 mm</translation>
    </message>
    <message>
        <source>control limits (preliminary, from %1 parts):</source>
        <translation>管制界限（暫定，由 %1 件工件求得）：</translation>
    </message>
    <message>
        <source>control limits (frozen, from %1 parts):</source>
        <translation>管制界限（已凍結，由 %1 件工件求得）：</translation>
    </message>
    <message>
        <source>individuals: centre line %1, upper %2, lower %3 mm</source>
        <translation>個別值：中心線 %1，上限 %2，下限 %3 mm</translation>
    </message>
    <message>
        <source>moving ranges: mean %1, upper %2 mm; sigma within %3 mm</source>
        <translation>移動全距：平均 %1，上限 %2 mm；組內 sigma %3 mm</translation>
    </message>
    <message>
        <source>limits: lower %1, upper %2 mm</source>
        <translation>規格界限：下限 %1，上限 %2 mm</translation>
    </message>
    <message>
        <source>Weibull fit (maximum likelihood, location 0): shape %1, scale %2 mm</source>
        <translation>Weibull 擬合（最大概似法，位置參數 0）：形狀 %1，尺度 %2 mm</translation>
    </message>
    <message>
        <source>signals: none</source>
        <translation>訊號：無</translation>
    </message>
    <message>
        <source>signals (part rule): %1</source>
        <translation>訊號（工件 規則）：%1</translation>
    </message>
    <message>
        <source>no records folder %1</source>
        <translation>沒有紀錄資料夾 %1</translation>
    </message>
    <message>
        <source>no stage %1 in %2: the stages are 1 to %3</source>
        <translation>%2 中沒有階段 %1：階段為 1 至 %3</translation>
    </message>
    <message>
        <source>left out: %1</source>
        <translation>略過：%1</translation>
    </message>
    <message>
        <source>Process report of %1</source>
        <translation>%1 的製程報告</translation>
    </message>
    <message>
        <source>stage %1 from part %2: %3 complete parts</source>
        <translation>階段 %1，自工件 %2 起：%3 件完整工件</translation>
    </message>
    <message>
        <source>Roundness</source>
        <translation>真圓度</translation>
    </message>
    <message>
        <source>Mean diameter</source>
        <translation>平均直徑</translation>
    </message>
    <message>
        <source>signals: %1, the last %2 (part rule): %3</source>
        <translation>訊號：%1 個，最後 %2 個（工件 規則）：%3</translation>
    </message>
    <message>
        <source>individuals limits: Weibull quantiles of the base as prediction bounds (weibull-quantile); zones of R2 and R3 at %1 and %2 mm</source>
        <translation>個別值界限：以基準之韋伯分位數作為預測界限（weibull-quantile）；R2 與 R3 的區界位於 %1 與 %2 mm</translation>
    </message>
    <message>
        <source>base signals, accepted (part rule): %1</source>
        <translation>基準訊號，已接受（零件 規則）：%1</translation>
    </message>
    <message>
        <source>base signals to review (part rule): %1</source>
        <translation>待審查的基準訊號（零件 規則）：%1</translation>
    </message>
    <message>
        <source>part %1 excluded from the base (%2), %3</source>
        <translation>零件 %1 已排除於基準之外（%2），%3</translation>
    </message>
    <message>
        <source>base accepted (%1), %2</source>
        <translation>基準已接受（%1），%2</translation>
    </message>
    <message>
        <source>control limits: none</source>
        <translation>管制界限：無</translation>
    </message>
    <message>
        <source>sigma within the stage (MR̄ / 1.128 over its %1 parts): %2 mm</source>
        <translation>本階段的組內 sigma（其 %1 件工件的 MR̄ / 1.128）：%2 mm</translation>
    </message>
    <message>
        <source>stable: after the base, %1 of %2 parts beyond the control limits and %3 moving ranges beyond theirs, as chance allows</source>
        <translation>穩定：基準之後，%2 件工件中 %1 件超出管制界限，%3 個移動全距超出其上限，在機率容許之內</translation>
    </message>
    <message>
        <source>not stable: after the base, %1 of %2 parts beyond the control limits and %3 moving ranges beyond theirs, more than chance allows</source>
        <translation>不穩定：基準之後，%2 件工件中 %1 件超出管制界限，%3 個移動全距超出其上限，多於機率所容許</translation>
    </message>
    <message>
        <source>Ppk (Weibull quantiles)</source>
        <translation>Ppk（韋伯分位數）</translation>
    </message>
    <message>
        <source>Ppu (normal, s)</source>
        <translation>Ppu（常態，s）</translation>
    </message>
    <message>
        <source>Cpu (normal, σ within)</source>
        <translation>Cpu（常態，組內 σ）</translation>
    </message>
    <message>
        <source>Cp (σ within)</source>
        <translation>Cp（組內 σ）</translation>
    </message>
    <message>
        <source>Cpk (σ within)</source>
        <translation>Cpk（組內 σ）</translation>
    </message>
    <message>
        <source>Pp (overall s)</source>
        <translation>Pp（整體 s）</translation>
    </message>
    <message>
        <source>Ppk (overall s)</source>
        <translation>Ppk（整體 s）</translation>
    </message>
    <message>
        <source>Largest diameter</source>
        <translation>最大直徑</translation>
    </message>
    <message>
        <source>Smallest diameter</source>
        <translation>最小直徑</translation>
    </message>
    <message>
        <source>%1 (%2–%3, 95 %)</source>
        <translation>%1（%2–%3，95 %）</translation>
    </message>
    <message>
        <source>out of tolerance: %1 of %2 parts (%3 ppm); expected %4 ppm</source>
        <translation>超出公差：%2 件中 %1 件（%3 ppm）；預期 %4 ppm</translation>
    </message>
    <message>
        <source>Method: individuals and moving-range charts with limits from the first 25 parts of the stage, then frozen (none when their mean moving range is below the gauge&apos;s step); run rules R1 to R5 and MR against them, for roundness on the upper side only. A stage is not stable when more parts after the base lie beyond the control limits, or more moving ranges beyond theirs, than an in-control process gives (one-sided binomial test, p &lt; 0.01); then Cp, Cpk and Cpu are not given. Cp, Cpk and Cpu take sigma within = MR̄ / 1.128 over the stage&apos;s parts; Pp, Ppk and Ppu the overall standard deviation. Roundness Ppk from a Weibull distribution fitted by maximum likelihood, (U - X50) / (X99.865 - X50); Ppu and Cpu assume a normal distribution. The largest and smallest diameter are each part&apos;s largest and smallest two-point diameter, one-sided against the largest and the smallest size. 95 % confidence intervals: Cp and Pp from the chi-square distribution, Cpk, Ppk, Cpu and Ppu by Bissell&apos;s approximation, the Weibull Ppk by a parametric bootstrap of 1000 resamples. Out of tolerance: the parts beyond the limits; expected: the share the fitted distribution puts beyond them (Weibull for roundness, normal with the overall standard deviation for the diameters).</source>
        <translation>方法：個別值與移動全距管制圖，界限由本階段前 25 件工件求得後凍結（其平均移動全距小於量規步距時不設界限）；以 R1 至 R5 與 MR 規則對照界限判讀，真圓度僅判讀上側。基準之後超出管制界限的工件數，或超出其上限的移動全距數，多於受控製程所能產生者時（單邊二項檢定，p &lt; 0.01），本階段判為不穩定，此時不提供 Cp、Cpk 與 Cpu。Cp、Cpk 與 Cpu 採用本階段工件的組內 sigma = MR̄ / 1.128；Pp、Ppk 與 Ppu 採用整體標準差。真圓度 Ppk 由最大概似法擬合的韋伯分布求得，(U - X50) / (X99.865 - X50)；Ppu 與 Cpu 假設常態分布。最大直徑與最小直徑為各工件兩點直徑中的最大者與最小者，分別單邊對照尺寸上限與尺寸下限。95 % 信賴區間：Cp 與 Pp 由卡方分布求得，Cpk、Ppk、Cpu 與 Ppu 採 Bissell 近似，韋伯 Ppk 以 1000 次重抽的參數自助法求得。超出公差：超出界限的工件；預期：擬合分布落在界限之外的比例（真圓度為韋伯分布，直徑為採整體標準差的常態分布）。</translation>
    </message>
</context>
<context>
    <name>ProcessReportPdf</name>
    <message>
        <source>Process report, stage %1</source>
        <translation>製程報告，階段 %1</translation>
    </message>
    <message>
        <source>Process report: %1, stage %2</source>
        <translation>製程報告：%1，階段 %2</translation>
    </message>
    <message>
        <source>Method: individuals and moving-range charts, with the centre line x̄ ± 2.660 MR̄ and the moving ranges&apos; limit 3.267 MR̄ from the first 25 complete parts of the stage and then frozen (none when MR̄ is below the gauge&apos;s step); the run rules R1 to R5 are checked against them with σ = MR̄ / 1.128, for roundness on the upper side only, and MR marks a moving range above its limit. The stage is not stable when more parts after the base lie beyond the control limits, or more moving ranges beyond theirs, than an in-control process gives by chance (one-sided binomial test, p &lt; 0.01); Cp, Cpk and Cpu are then not given. Cp, Cpk and Cpu take σ within = MR̄ / 1.128 over all the stage&apos;s parts; Pp, Ppk and Ppu the overall s. Roundness is bounded at zero and skewed, so its Ppk comes from a two-parameter Weibull distribution fitted by maximum likelihood, (U − X50) / (X99.865 − X50); Ppu and Cpu beside it assume a normal distribution. The diameters are normal: the mean diameter two-sided against the size limits, each part&apos;s largest two-point diameter against the largest size, its smallest against the smallest. Out of tolerance: the parts beyond the limits; expected: the share the fitted distribution puts beyond them. In brackets, 95 % confidence intervals: Cp and Pp from the χ² distribution, Cpk, Ppk, Cpu and Ppu by Bissell&apos;s approximation, the Weibull Ppk by a parametric bootstrap of 1000 resamples.</source>
        <translation>方法：個別值與移動全距管制圖，中心線 x̄ ± 2.660 MR̄ 及移動全距界限 3.267 MR̄ 由本階段前 25 件完整工件求得後凍結（MR̄ 小於量規步距時不設界限）；以 σ = MR̄ / 1.128 對照界限判讀 R1 至 R5 規則，真圓度僅判讀上側，MR 標示超出其界限的移動全距。基準之後超出管制界限的工件數，或超出其上限的移動全距數，多於受控製程偶然所能產生者時（單邊二項檢定，p &lt; 0.01），本階段判為不穩定，此時不提供 Cp、Cpk 與 Cpu。Cp、Cpk 與 Cpu 採用本階段全部工件的組內 σ = MR̄ / 1.128；Pp、Ppk 與 Ppu 採用整體 s。真圓度下限為零且分布偏斜，故其 Ppk 由最大概似法擬合的雙參數韋伯分布求得，(U − X50) / (X99.865 − X50)；其旁的 Ppu 與 Cpu 假設常態分布。直徑為常態：平均直徑雙邊對照尺寸界限，各工件兩點直徑中的最大者對照尺寸上限，最小者對照尺寸下限。超出公差：超出界限的工件；預期：擬合分布落在界限之外的比例。括號內為 95 % 信賴區間：Cp 與 Pp 由 χ² 分布求得，Cpk、Ppk、Cpu 與 Ppu 採 Bissell 近似，韋伯 Ppk 以 1000 次重抽的參數自助法求得。</translation>
    </message>
    <message>
        <source>page %1 of %2</source>
        <translation>第 %1 頁，共 %2 頁</translation>
    </message>
    <message>
        <source>Station %1 · records %2</source>
        <translation>工作站 %1 · 紀錄 %2</translation>
    </message>
    <message>
        <source>with the records</source>
        <translation>紀錄開始時</translation>
    </message>
    <message>
        <source>Stage %1 from part %2, begun %3</source>
        <translation>階段 %1，自工件 %2 起，開始於 %3</translation>
    </message>
    <message>
        <source>Stage %1 from part %2, begun %3: %4</source>
        <translation>階段 %1，自工件 %2 起，開始於 %3：%4</translation>
    </message>
    <message>
        <source>Parts %1 to %2 (%3 complete), finished %4 to %5</source>
        <translation>工件 %1 至 %2（%3 件完整），完成於 %4 至 %5</translation>
    </message>
    <message>
        <source>No complete part yet</source>
        <translation>尚無完整工件</translation>
    </message>
    <message>
        <source>Made %1 by roundness %2</source>
        <translation>製作於 %1，roundness %2</translation>
    </message>
    <message>
        <source>Signals: none</source>
        <translation>訊號：無</translation>
    </message>
    <message>
        <source>Signals: %1, the last %2</source>
        <translation>訊號：%1 個，列出最後 %2 個</translation>
    </message>
    <message>
        <source>Signals: %1</source>
        <translation>訊號：%1 個</translation>
    </message>
</context>
<context>
    <name>ProcessStation</name>
    <message>
        <source>Process: stage %1 begins with part %2</source>
        <translation>製程：階段 %1 自工件 %2 開始</translation>
    </message>
    <message>
        <source>New baseline</source>
        <translation>新基準</translation>
    </message>
    <message>
        <source>The control limits are taken afresh from the next 25 parts.
Reason (e.g. wheel dressed):</source>
        <translation>管制界限將由接下來 25 件工件重新求得。
原因（例如：砂輪已修整）：</translation>
    </message>
    <message>
        <source>New baseline not saved: %1</source>
        <translation>新基準未儲存：%1</translation>
    </message>
    <message>
        <source>Process report not written: %1</source>
        <translation>製程報告未寫入：%1</translation>
    </message>
    <message>
        <source>Process report written to %1</source>
        <translation>製程報告已寫入 %1</translation>
    </message>
    <message>
        <source>stage %1 is the last number the records hold</source>
        <translation>階段 %1 已是紀錄所能容納的最後編號</translation>
    </message>
    <message>
        <source>Stage limits not saved: %1</source>
        <translation>階段管制界限未儲存：%1</translation>
    </message>
</context>
<context>
    <name>ProcessTexts</name>
    <message>
        <source>Roundness</source>
        <translation>真圓度</translation>
    </message>
    <message>
        <source>Mean diameter</source>
        <translation>平均直徑</translation>
    </message>
    <message>
        <source>a part above the upper control limit</source>
        <translation>一件工件高於管制上限</translation>
    </message>
    <message>
        <source>a part below the lower control limit</source>
        <translation>一件工件低於管制下限</translation>
    </message>
    <message>
        <source>2 of 3 parts more than 2 sigma above the centre line</source>
        <translation>3 件中有 2 件高於中心線 2 sigma 以上</translation>
    </message>
    <message>
        <source>2 of 3 parts more than 2 sigma below the centre line</source>
        <translation>3 件中有 2 件低於中心線 2 sigma 以上</translation>
    </message>
    <message>
        <source>4 of 5 parts more than 1 sigma above the centre line</source>
        <translation>5 件中有 4 件高於中心線 1 sigma 以上</translation>
    </message>
    <message>
        <source>4 of 5 parts more than 1 sigma below the centre line</source>
        <translation>5 件中有 4 件低於中心線 1 sigma 以上</translation>
    </message>
    <message>
        <source>8 parts in a row above the centre line</source>
        <translation>連續 8 件高於中心線</translation>
    </message>
    <message>
        <source>8 parts in a row below the centre line</source>
        <translation>連續 8 件低於中心線</translation>
    </message>
    <message>
        <source>6 parts in a row increasing</source>
        <translation>連續 6 件遞增</translation>
    </message>
    <message>
        <source>6 parts in a row decreasing</source>
        <translation>連續 6 件遞減</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>Process: %1</source>
        <translation>製程：%1</translation>
    </message>
    <message>
        <source>%1 baseline has 1 point to review</source>
        <translation>%1基準有 1 個點待審查</translation>
    </message>
    <message>
        <source>%1 baseline has %2 points to review</source>
        <translation>%1基準有 %2 個點待審查</translation>
    </message>
    <message>
        <source>a moving range above its upper control limit</source>
        <translation>一個移動全距超出其管制上限</translation>
    </message>
    <message>
        <source>%1 (%2–%3, 95 %)</source>
        <translation>%1（%2–%3，95 %）</translation>
    </message>
    <message>
        <source>Largest diameter</source>
        <translation>最大直徑</translation>
    </message>
    <message>
        <source>Smallest diameter</source>
        <translation>最小直徑</translation>
    </message>
</context>
<context>
    <name>ProcessWindow</name>
    <message>
        <source>Process</source>
        <translation>製程</translation>
    </message>
    <message>
        <source>Whole history</source>
        <translation>全部歷史</translation>
    </message>
    <message>
        <source>Capability of</source>
        <translation>製程能力：</translation>
    </message>
    <message>
        <source>stage %1 (from part %2)</source>
        <translation>階段 %1（自工件 %2 起）</translation>
    </message>
    <message>
        <source>%1 complete parts in %2 stages, %3</source>
        <translation>%2 個階段共 %1 件完整工件，%3</translation>
    </message>
    <message>
        <source>Exclude part %1 from baseline…</source>
        <translation>將零件 %1 排除於基準之外…</translation>
    </message>
    <message>
        <source>Accept baseline of stage %1</source>
        <translation>接受階段 %1 的基準</translation>
    </message>
    <message>
        <source>Exclude from baseline</source>
        <translation>排除於基準之外</translation>
    </message>
    <message>
        <source>Part %1 stays on the chart; the control limits are computed again without it, from the base&apos;s other parts and the next ones.
Reason:</source>
        <translation>零件 %1 仍留在圖上；管制界限將不含此零件重新計算，改用基準中的其他零件與其後的零件。
原因：</translation>
    </message>
    <message>
        <source>Accept baseline</source>
        <translation>接受基準</translation>
    </message>
    <message>
        <source>The base of stage %1 is kept as it is, its points beyond the limits seen.
Reason:</source>
        <translation>階段 %1 的基準維持原樣，其超出界限的點已審閱。
原因：</translation>
    </message>
    <message>
        <source>Baseline review not saved</source>
        <translation>基準審查未儲存</translation>
    </message>
    <message>
        <source>part %1 is not in the base of a stage</source>
        <translation>零件 %1 不在任何階段的基準中</translation>
    </message>
    <message>
        <source>no stage %1</source>
        <translation>沒有階段 %1</translation>
    </message>
</context>
<context>
    <name>StageChangesPage</name>
    <message>
        <source>program started</source>
        <translation>程式啟動</translation>
    </message>
    <message>
        <source>program stopped</source>
        <translation>程式結束</translation>
    </message>
    <message>
        <source>signed in</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>signed out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>roundness tolerance (mm)</source>
        <translation>真圓度公差（mm）</translation>
    </message>
    <message>
        <source>smallest diameter (mm)</source>
        <translation>最小直徑（mm）</translation>
    </message>
    <message>
        <source>largest diameter (mm)</source>
        <translation>最大直徑（mm）</translation>
    </message>
    <message>
        <source>port</source>
        <translation>序列埠</translation>
    </message>
    <message>
        <source>records folder</source>
        <translation>紀錄資料夾</translation>
    </message>
    <message>
        <source>report of every part</source>
        <translation>每個零件的報告</translation>
    </message>
    <message>
        <source>new baseline (stage)</source>
        <translation>新基準（階段）</translation>
    </message>
    <message>
        <source>Changes during stage %1</source>
        <translation>階段 %1 期間的變更</translation>
    </message>
    <message>
        <source>No change was logged during this stage.</source>
        <translation>此階段期間沒有記錄任何變更。</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>人員</translation>
    </message>
    <message>
        <source>What</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>Old → new</source>
        <translation>舊值 → 新值</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>excluded from the baseline</source>
        <translation>自基準排除</translation>
    </message>
    <message>
        <source>baseline accepted</source>
        <translation>基準已接受</translation>
    </message>
</context>
<context>
    <name>Station</name>
    <message>
        <source>Nothing to discard: the part has no samples.</source>
        <translation>沒有可捨棄的讀數：此零件尚無樣本。</translation>
    </message>
    <message>
        <source>No report: the part has no samples.</source>
        <translation>沒有報告：此零件沒有取樣。</translation>
    </message>
    <message>
        <source>Report written: %1</source>
        <translation>報告已寫入：%1</translation>
    </message>
    <message>
        <source>Report not written: %1</source>
        <translation>報告未寫入：%1</translation>
    </message>
    <message>
        <source>Records not saved: %1; rows waiting: %2</source>
        <translation>紀錄未儲存：%1；等待寫入的列：%2</translation>
    </message>
    <message>
        <source>No records kept: %1</source>
        <translation>未保存紀錄：%1</translation>
    </message>
    <message>
        <source>Records not saved: %1</source>
        <translation>紀錄未儲存：%1</translation>
    </message>
    <message>
        <source>Save part report</source>
        <translation>儲存零件報告</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Settings not saved: %1</source>
        <translation>設定未儲存：%1</translation>
    </message>
    <message>
        <source>Records not kept: part %1 is the last number the records hold; choose another records folder</source>
        <translation>未保存紀錄：零件 %1 已是紀錄所能容納的最後編號；請選擇其他紀錄資料夾</translation>
    </message>
    <message>
        <source>Picture not saved: %1 cannot be written</source>
        <translation>圖片未儲存：無法寫入 %1</translation>
    </message>
    <message>
        <source>Picture not saved: %1</source>
        <translation>圖片未儲存：%1</translation>
    </message>
    <message>
        <source>Picture saved: %1</source>
        <translation>圖片已儲存：%1</translation>
    </message>
    <message>
        <source>An operator ID is not empty.</source>
        <translation>操作員編號不可為空。</translation>
    </message>
</context>
<context>
    <name>StationCommands</name>
    <message>
        <source>New part</source>
        <translation>新零件</translation>
    </message>
    <message>
        <source>Discard last reading</source>
        <translation>捨棄最後一筆讀數</translation>
    </message>
    <message>
        <source>Part ID…</source>
        <translation>零件編號…</translation>
    </message>
    <message>
        <source>Save picture…</source>
        <translation>儲存圖片…</translation>
    </message>
    <message>
        <source>Open records folder</source>
        <translation>開啟紀錄資料夾</translation>
    </message>
    <message>
        <source>Form of the part…</source>
        <translation>零件形狀…</translation>
    </message>
    <message>
        <source>Part report (PDF)</source>
        <translation>零件報告（PDF）</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>序列埠</translation>
    </message>
    <message>
        <source>Ports not listed: %1</source>
        <translation>無法列出序列埠：%1</translation>
    </message>
    <message>
        <source>No serial ports found</source>
        <translation>找不到序列埠</translation>
    </message>
    <message>
        <source>Part ID</source>
        <translation>零件編號</translation>
    </message>
    <message>
        <source>ID of part %1 (type or scan):</source>
        <translation>第 %1 個零件的編號（輸入或掃描）：</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>儲存圖片</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG 圖片 (*.png)</translation>
    </message>
    <message>
        <source>No file manager opened %1</source>
        <translation>沒有檔案管理員開啟 %1</translation>
    </message>
    <message>
        <source>not kept (--no-records)</source>
        <translation>不保存（--no-records）</translation>
    </message>
    <message>
        <source>About roundness</source>
        <translation>關於 roundness</translation>
    </message>
    <message>
        <source>roundness %1
Reads a roundness gauge on a serial line, part after part.

Records: %2
Settings: %3</source>
        <translation>roundness %1
經由序列埠讀取真圓度量規，逐一量測零件。

紀錄：%2
設定：%3</translation>
    </message>
    <message>
        <source>Limits…</source>
        <translation>界限…</translation>
    </message>
    <message>
        <source>Process…</source>
        <translation>製程…</translation>
    </message>
    <message>
        <source>New baseline…</source>
        <translation>新基準…</translation>
    </message>
    <message>
        <source>Process report (PDF)</source>
        <translation>製程報告（PDF）</translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation>登入…</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>登出</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Operator ID (type or scan your badge):</source>
        <translation>操作員編號（輸入或掃描識別證）：</translation>
    </message>
    <message>
        <source>Gauge study…</source>
        <translation>量具研究…</translation>
    </message>
    <message>
        <source>An ID beginning with study-&lt;n&gt;/ marks a gauge study&apos;s measurement: not taken.</source>
        <translation>以 study-&lt;n&gt;/ 開頭的編號代表量具研究的量測：不予採用。</translation>
    </message>
</context>
<context>
    <name>StationSettings</name>
    <message>
        <source>Settings not read: %1 is not a readable file</source>
        <translation>未讀取設定：%1 不是可讀取的檔案</translation>
    </message>
    <message>
        <source>Settings not read: %1 is larger than 1 MB</source>
        <translation>未讀取設定：%1 大於 1 MB</translation>
    </message>
    <message>
        <source>Setting tolerance ignored: %1; no tolerance used</source>
        <translation>已忽略設定 tolerance：%1；不使用公差</translation>
    </message>
    <message>
        <source>Setting %1 ignored: &apos;%2&apos; is neither true nor false; false used</source>
        <translation>已忽略設定 %1：「%2」既不是 true 也不是 false；使用 false</translation>
    </message>
    <message>
        <source>Setting records_folder ignored: &apos;%1&apos; is not an absolute path; %2 used</source>
        <translation>已忽略設定 records_folder：「%1」不是絕對路徑；使用 %2</translation>
    </message>
    <message>
        <source>Setting port ignored: &apos;%1&apos; is not an absolute path; the stored port used</source>
        <translation>已忽略設定 port：「%1」不是絕對路徑；使用預存的連接埠</translation>
    </message>
    <message>
        <source>Setting %1 ignored: %2</source>
        <translation>已忽略設定 %1：%2</translation>
    </message>
    <message>
        <source>Settings size_min and size_max ignored: the smallest diameter is above the largest</source>
        <translation>已忽略設定 size_min 與 size_max：最小直徑大於最大直徑</translation>
    </message>
    <message>
        <source>Setting sign_in ignored: &apos;%1&apos; is neither required nor optional; optional used</source>
        <translation>已忽略設定 sign_in：「%1」既不是 required 也不是 optional；使用 optional</translation>
    </message>
</context>
<context>
    <name>StatusPlaces</name>
    <message>
        <source>Measurement complete: %1 samples</source>
        <translation>量測完成：%1 個樣本</translation>
    </message>
    <message>
        <source>Sample %1 discarded</source>
        <translation>已捨棄第 %1 個樣本</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>不存在</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>已連線</translation>
    </message>
    <message>
        <source>waiting:</source>
        <translation>等待中：</translation>
    </message>
    <message>
        <source>not opened</source>
        <translation>未開啟</translation>
    </message>
    <message>
        <source>Roundness %1 mm</source>
        <translation>真圓度 %1 mm</translation>
    </message>
    <message>
        <source>No samples yet: roundness needs at least one reading.</source>
        <translation>尚無樣本：真圓度至少需要一筆讀數。</translation>
    </message>
    <message>
        <source>Part %1</source>
        <translation>零件 %1</translation>
    </message>
    <message>
        <source>Part complete: reading ignored — New part (Ctrl+N)</source>
        <translation>零件已完成：讀數已忽略 — 新零件（Ctrl+N）</translation>
    </message>
    <message>
        <source>Nobody signed in</source>
        <translation>無人登入</translation>
    </message>
    <message>
        <source>Operator %1</source>
        <translation>操作員 %1</translation>
    </message>
</context>
<context>
    <name>StatusWords</name>
    <message>
        <source>: gauge unplugged?</source>
        <translation>：量規是否已拔除？</translation>
    </message>
    <message>
        <source>The line looks garbled: check the gauge&apos;s speed and framing (%1)</source>
        <translation>序列埠資料似乎是亂碼：請檢查量規的傳輸速率與資料格式（%1）</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number</source>
        <translation>「%1」不是數字</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has no decimal point</source>
        <translation>「%1」沒有小數點</translation>
    </message>
    <message>
        <source>&apos;%1&apos; has fewer than four decimals</source>
        <translation>「%1」的小數少於四位</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is outside 14.9000…14.9999</source>
        <translation>「%1」超出 14.9000…14.9999</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>「%1」不是有效的整數值</translation>
    </message>
    <message>
        <source>cut off: the line hung up</source>
        <translation>被截斷：線路已掛斷</translation>
    </message>
    <message>
        <source>incomplete reading</source>
        <translation>不完整的讀數</translation>
    </message>
</context>
<context>
    <name>StudyDialog</name>
    <message>
        <source>Gauge study</source>
        <translation>量具研究</translation>
    </message>
    <message>
        <source>Type 1: one master, repeatability and bias (Cg, Cgk)</source>
        <translation>類型 1：一個標準件，重複性與偏差（Cg、Cgk）</translation>
    </message>
    <message>
        <source>Type 2: parts × operators × trials (GR&amp;R by ANOVA)</source>
        <translation>類型 2：工件 × 操作員 × 試驗（以 ANOVA 分析 GR&amp;R）</translation>
    </message>
    <message>
        <source>Type 3: parts × trials, one operator (GR&amp;R by ANOVA)</source>
        <translation>類型 3：工件 × 試驗，一位操作員（以 ANOVA 分析 GR&amp;R）</translation>
    </message>
    <message>
        <source>master</source>
        <translation>標準件</translation>
    </message>
    <message>
        <source>Master:</source>
        <translation>標準件：</translation>
    </message>
    <message>
        <source>Operator:</source>
        <translation>操作員：</translation>
    </message>
    <message>
        <source>Placements:</source>
        <translation>放置次數：</translation>
    </message>
    <message>
        <source>Master&apos;s diameter (mm):</source>
        <translation>標準件直徑（mm）：</translation>
    </message>
    <message>
        <source>Master&apos;s roundness (mm):</source>
        <translation>標準件真圓度（mm）：</translation>
    </message>
    <message>
        <source>Parts:</source>
        <translation>工件數：</translation>
    </message>
    <message>
        <source>Operators (names, comma between):</source>
        <translation>操作員（姓名，以逗號分隔）：</translation>
    </message>
    <message>
        <source>Trials:</source>
        <translation>試驗次數：</translation>
    </message>
    <message>
        <source>α for pooling the interaction:</source>
        <translation>合併交互作用的 α：</translation>
    </message>
    <message>
        <source>Diameter tolerance T (mm):</source>
        <translation>直徑公差 T（mm）：</translation>
    </message>
    <message>
        <source>Roundness tolerance T (mm):</source>
        <translation>真圓度公差 T（mm）：</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>重新隨機排序</translation>
    </message>
    <message>
        <source>Order of the measurements:</source>
        <translation>量測順序：</translation>
    </message>
    <message>
        <source>Study:</source>
        <translation>研究：</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos;: a name is one word, without blanks, &apos;/&apos;, &apos;;&apos; or &apos;,&apos;.</source>
        <translation>%1「%2」：名稱須為一個詞，不含空白、「/」、「;」或「,」。</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a value in mm above zero with at most 5 decimals.</source>
        <translation>%1「%2」不是大於零、最多 5 位小數的毫米值。</translation>
    </message>
    <message>
        <source>The diameter tolerance</source>
        <translation>直徑公差</translation>
    </message>
    <message>
        <source>The roundness tolerance</source>
        <translation>真圓度公差</translation>
    </message>
    <message>
        <source>The master</source>
        <translation>標準件</translation>
    </message>
    <message>
        <source>The operator</source>
        <translation>操作員</translation>
    </message>
    <message>
        <source>The master&apos;s diameter</source>
        <translation>標準件直徑</translation>
    </message>
    <message>
        <source>The master&apos;s roundness</source>
        <translation>標準件真圓度</translation>
    </message>
    <message>
        <source>The operator &apos;%1&apos; is named twice.</source>
        <translation>操作員「%1」重複列出。</translation>
    </message>
    <message>
        <source>A type 2 study has two operators or more; with one it is a type 3 study.</source>
        <translation>類型 2 研究需要兩位以上操作員；只有一位時為類型 3 研究。</translation>
    </message>
    <message>
        <source>A type 3 study has one operator.</source>
        <translation>類型 3 研究只有一位操作員。</translation>
    </message>
    <message>
        <source>%1. master %2 · operator %3 · placement %4</source>
        <translation>%1. 標準件 %2 · 操作員 %3 · 第 %4 次放置</translation>
    </message>
    <message>
        <source>%1. part %2 · operator %3 · trial %4</source>
        <translation>%1. 工件 %2 · 操作員 %3 · 第 %4 次試驗</translation>
    </message>
    <message>
        <source>α &apos;%1&apos; is not a number from 0.000001 to 0.999999 with at most 6 decimals.</source>
        <translation>α「%1」不是 0.000001 至 0.999999 之間、最多 6 位小數的數字。</translation>
    </message>
</context>
<context>
    <name>StudyReportPdf</name>
    <message>
        <source>Gauge study %1</source>
        <translation>量具研究 %1</translation>
    </message>
    <message>
        <source>mean diameter (mm)</source>
        <translation>平均直徑（mm）</translation>
    </message>
    <message>
        <source>roundness (mm)</source>
        <translation>真圓度（mm）</translation>
    </message>
    <message>
        <source>%1: a report needs a study&apos;s own file (studies/study-&lt;n&gt;.csv)</source>
        <translation>%1：報告需要研究本身的檔案（studies/study-&lt;n&gt;.csv）</translation>
    </message>
    <message>
        <source>Set up: %1</source>
        <translation>設定時間：%1</translation>
    </message>
    <message>
        <source>Master: %1</source>
        <translation>標準件：%1</translation>
    </message>
    <message>
        <source>Parts: %1</source>
        <translation>工件數：%1</translation>
    </message>
    <message>
        <source>Operators: %1</source>
        <translation>操作員：%1</translation>
    </message>
    <message>
        <source>Placements: %1</source>
        <translation>放置次數：%1</translation>
    </message>
    <message>
        <source>Trials per part and operator: %1</source>
        <translation>每個工件與操作員的試驗次數：%1</translation>
    </message>
    <message>
        <source>Reference: diameter %1 mm, roundness %2 mm</source>
        <translation>參考值：直徑 %1 mm，真圓度 %2 mm</translation>
    </message>
    <message>
        <source>Tolerance: diameter %1 mm, roundness %2 mm</source>
        <translation>公差：直徑 %1 mm，真圓度 %2 mm</translation>
    </message>
    <message>
        <source>α for the interaction: %1</source>
        <translation>交互作用的 α：%1</translation>
    </message>
    <message>
        <source>Trials recorded: %1</source>
        <translation>已記錄的試驗：%1</translation>
    </message>
    <message>
        <source>Measured from %1 to %2</source>
        <translation>量測期間 %1 至 %2</translation>
    </message>
    <message>
        <source>Run chart of the placements</source>
        <translation>各次放置的推移圖</translation>
    </message>
    <message>
        <source>value</source>
        <translation>數值</translation>
    </message>
    <message>
        <source>x_m</source>
        <translation>x_m</translation>
    </message>
    <message>
        <source>x_m + 0.1·T</source>
        <translation>x_m + 0.1·T</translation>
    </message>
    <message>
        <source>x_m − 0.1·T</source>
        <translation>x_m − 0.1·T</translation>
    </message>
    <message>
        <source>Components of variation (%)</source>
        <translation>變異成分（%）</translation>
    </message>
    <message>
        <source>EV</source>
        <translation>EV</translation>
    </message>
    <message>
        <source>AV</source>
        <translation>AV</translation>
    </message>
    <message>
        <source>GRR</source>
        <translation>GRR</translation>
    </message>
    <message>
        <source>PV</source>
        <translation>PV</translation>
    </message>
    <message>
        <source>% study variation</source>
        <translation>% 研究變異</translation>
    </message>
    <message>
        <source>% tolerance</source>
        <translation>% 公差</translation>
    </message>
    <message>
        <source>Measurements by part</source>
        <translation>依工件的量測值</translation>
    </message>
    <message>
        <source>Measurements by operator</source>
        <translation>依操作員的量測值</translation>
    </message>
    <message>
        <source>Operator × part interaction (cell means)</source>
        <translation>操作員 × 工件交互作用（格平均）</translation>
    </message>
    <message>
        <source>Ranges by operator</source>
        <translation>依操作員的全距</translation>
    </message>
    <message>
        <source>mean</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Gauge study %1, type %2: %3</source>
        <translation>量具研究 %1，類型 %2：%3</translation>
    </message>
</context>
<context>
    <name>StudyStation</name>
    <message>
        <source>Gauge study %1 is not finished: Gauge study… (Ctrl+G) continues it</source>
        <translation>量具研究 %1 尚未完成：以「量具研究…」（Ctrl+G）繼續</translation>
    </message>
    <message>
        <source>Study trial not saved: %1; measure it again</source>
        <translation>研究試驗未儲存：%1；請重新量測</translation>
    </message>
    <message>
        <source>Study %1 · master %2 · placement %3 of %4 — place the master</source>
        <translation>研究 %1 · 標準件 %2 · 第 %3／%4 次放置 — 請放上標準件</translation>
    </message>
    <message>
        <source>Study %1 · part %2 · operator %3 · trial %4 — place the part</source>
        <translation>研究 %1 · 工件 %2 · 操作員 %3 · 第 %4 次試驗 — 請放上工件</translation>
    </message>
    <message>
        <source>study %1 is running; leave it first</source>
        <translation>研究 %1 正在進行；請先離開它</translation>
    </message>
    <message>
        <source>a gauge study is kept in the records folder, and no records are kept</source>
        <translation>量具研究保存在紀錄資料夾中，而目前不保存紀錄</translation>
    </message>
    <message>
        <source>the study has no measurements</source>
        <translation>此研究沒有任何量測</translation>
    </message>
    <message>
        <source>%1: the set-up holds no order of measurements</source>
        <translation>%1：設定中沒有量測順序</translation>
    </message>
    <message>
        <source>study %1 is finished</source>
        <translation>研究 %1 已完成</translation>
    </message>
    <message>
        <source>Study %1 has no trial to discard</source>
        <translation>研究 %1 沒有可捨棄的試驗</translation>
    </message>
    <message>
        <source>Study trial not discarded: %1</source>
        <translation>研究試驗未捨棄：%1</translation>
    </message>
    <message>
        <source>Study %1: trial %2 of %3 discarded</source>
        <translation>研究 %1：已捨棄第 %2／%3 次試驗</translation>
    </message>
    <message>
        <source>Gauge study %1 left: Gauge study… (Ctrl+G) continues it</source>
        <translation>已離開量具研究 %1：以「量具研究…」（Ctrl+G）繼續</translation>
    </message>
    <message>
        <source>Study report not written: %1</source>
        <translation>研究報告未寫入：%1</translation>
    </message>
    <message>
        <source>Gauge study %1 complete; report written: %2</source>
        <translation>量具研究 %1 已完成；報告已寫入：%2</translation>
    </message>
    <message>
        <source>Gauge study %1</source>
        <translation>量具研究 %1</translation>
    </message>
    <message>
        <source>Report not written: %1</source>
        <translation>報告未寫入：%1</translation>
    </message>
    <message>
        <source>Report: %1</source>
        <translation>報告：%1</translation>
    </message>
    <message>
        <source>Gauge study</source>
        <translation>量具研究</translation>
    </message>
    <message>
        <source>A gauge study is kept in the records folder, and no records are kept.</source>
        <translation>量具研究保存在紀錄資料夾中，而目前不保存紀錄。</translation>
    </message>
    <message>
        <source>Gauge study %1 is not finished. Continue it, or set up a new study?</source>
        <translation>量具研究 %1 尚未完成。要繼續進行，還是設定新的研究？</translation>
    </message>
    <message>
        <source>Continue study %1</source>
        <translation>繼續研究 %1</translation>
    </message>
    <message>
        <source>New study…</source>
        <translation>新研究…</translation>
    </message>
    <message>
        <source>Gauge study not continued: %1</source>
        <translation>量具研究未繼續：%1</translation>
    </message>
    <message>
        <source>Gauge study not begun: %1</source>
        <translation>量具研究未開始：%1</translation>
    </message>
    <message>
        <source>%1 of %2 trials measured.
Next: %3</source>
        <translation>已量測 %1／%2 次試驗。
下一個：%3</translation>
    </message>
    <message>
        <source>Discard last trial</source>
        <translation>捨棄最後一次試驗</translation>
    </message>
    <message>
        <source>Leave study</source>
        <translation>離開研究</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
</context>
<context>
    <name>TCommandLine</name>
    <message>
        <source>option &apos;--port&apos; needs a device</source>
        <translation>選項 &apos;--port&apos; 需要一個裝置</translation>
    </message>
    <message>
        <source>option &apos;--snapshot&apos; needs a file name</source>
        <translation>選項 &apos;--snapshot&apos; 需要一個檔名</translation>
    </message>
    <message>
        <source>option &apos;--records&apos; needs a folder</source>
        <translation>選項 &apos;--records&apos; 需要一個資料夾</translation>
    </message>
    <message>
        <source>option &apos;--tolerance&apos; needs a value in mm</source>
        <translation>選項 &apos;--tolerance&apos; 需要一個以 mm 為單位的值</translation>
    </message>
    <message>
        <source>option &apos;--tolerance&apos;: %1</source>
        <translation>選項 &apos;--tolerance&apos;：%1</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>未知的選項 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>非預期的引數 &apos;%1&apos;</translation>
    </message>
    <message>
        <source>option &apos;--snapshot&apos; only works with &apos;--demo&apos;</source>
        <translation>選項 &apos;--snapshot&apos; 只能與 &apos;--demo&apos; 一起使用</translation>
    </message>
    <message>
        <source>options &apos;--demo&apos; and &apos;--port&apos; exclude each other</source>
        <translation>選項 &apos;--demo&apos; 與 &apos;--port&apos; 不能同時使用</translation>
    </message>
    <message>
        <source>options &apos;--records&apos; and &apos;--no-records&apos; exclude each other</source>
        <translation>選項 &apos;--records&apos; 與 &apos;--no-records&apos; 不能同時使用</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION]...
Reads a roundness gauge on a serial line, charts the readings and shows the roundness.

</source>
        <translation>用法：%1 [選項]...
經由序列埠讀取真圓度量規，繪出讀數圖表並顯示真圓度。

</translation>
    </message>
    <message>
        <source>  --no-records     keep no records for this run
</source>
        <translation>  --no-records     本次執行不保存紀錄
</translation>
    </message>
    <message>
        <source>  -h, --help       show this help and exit
</source>
        <translation>  -h, --help       顯示此說明並結束
</translation>
    </message>
    <message>
        <source>  -V, --version    show the version and exit
</source>
        <translation>  -V, --version    顯示版本並結束
</translation>
    </message>
    <message>
        <source>Without a display (no DISPLAY or WAYLAND_DISPLAY) the window is drawn off screen;
--demo then writes roundness-demo.png in the current folder, and without a
display every finished part is printed as a line on standard output.
--demo keeps no records unless --records is given.
</source>
        <translation>沒有顯示器時（未設定 DISPLAY 或 WAYLAND_DISPLAY），視窗在螢幕外繪製；
此時 --demo 會在目前資料夾寫入 roundness-demo.png，而且沒有顯示器時
每個完成的零件都會以一行印在標準輸出上。
除非指定 --records，否則 --demo 不保存紀錄。
</translation>
    </message>
    <message>
        <source>A port that goes away or cannot be opened (missing, busy, no permission) is
opened again as soon as it is back; the part in progress keeps its samples.
</source>
        <translation>序列埠消失或無法開啟（不存在、被佔用、沒有權限）時，一旦恢復就會
重新開啟；進行中的零件保留其取樣。
</translation>
    </message>
    <message>
        <source>option &apos;--size-min&apos; needs a diameter in mm</source>
        <translation>選項 &apos;--size-min&apos; 需要一個以 mm 為單位的直徑</translation>
    </message>
    <message>
        <source>option &apos;--size-max&apos; needs a diameter in mm</source>
        <translation>選項 &apos;--size-max&apos; 需要一個以 mm 為單位的直徑</translation>
    </message>
    <message>
        <source>option &apos;--size-min&apos;: %1</source>
        <translation>選項 &apos;--size-min&apos;：%1</translation>
    </message>
    <message>
        <source>option &apos;--size-max&apos;: %1</source>
        <translation>選項 &apos;--size-max&apos;：%1</translation>
    </message>
    <message>
        <source>option &apos;--size-min&apos;: %1 mm is above the largest diameter</source>
        <translation>選項 &apos;--size-min&apos;：%1 mm 大於最大直徑</translation>
    </message>
    <message>
        <source>  --size-max MM    FAIL when a diameter is above MM; as --size-min
</source>
        <translation>  --size-max MM    有直徑大於 MM 時為 FAIL；其餘同 --size-min
</translation>
    </message>
    <message>
        <source>option &apos;--database&apos; needs a connection string or URI</source>
        <translation>選項「--database」需要連線字串或 URI</translation>
    </message>
    <message>
        <source>option &apos;--database&apos;: a password on the command line is seen by every user of the computer; put it in ~/.pgpass or a pg_service.conf entry</source>
        <translation>選項「--database」：命令列上的密碼電腦的每位使用者都看得到；請放在 ~/.pgpass 或 pg_service.conf 的項目中</translation>
    </message>
    <message>
        <source>option &apos;--database&apos;: %1</source>
        <translation>選項「--database」：%1</translation>
    </message>
    <message>
        <source>options &apos;--database&apos; and &apos;--no-database&apos; exclude each other</source>
        <translation>選項「--database」與「--no-database」互相排斥</translation>
    </message>
    <message>
        <source>  --no-database    send nothing to a database for this run
</source>
        <translation>  --no-database    本次執行不傳送任何資料到資料庫
</translation>
    </message>
    <message>
        <source>  --database-schema  print the SQL that makes the database&apos;s tables, and exit
</source>
        <translation>  --database-schema  印出建立資料庫資料表的 SQL，然後結束
</translation>
    </message>
    <message>
        <source>option &apos;--stage&apos; needs a stage number (1, 2, ...)</source>
        <translation>選項「--stage」需要階段編號（1、2、…）</translation>
    </message>
    <message>
        <source>options &apos;--process-report&apos; and &apos;--no-records&apos; exclude each other</source>
        <translation>選項「--process-report」與「--no-records」互斥</translation>
    </message>
    <message>
        <source>options &apos;--stage&apos; and &apos;--json&apos; only work with &apos;--process-report&apos;</source>
        <translation>選項「--stage」與「--json」僅能與「--process-report」一起使用</translation>
    </message>
    <message>
        <source>  --stage N        with --process-report: stage N instead of the last
</source>
        <translation>  --stage N        搭配 --process-report：改用階段 N 而非最後一個階段
</translation>
    </message>
    <message>
        <source>  --json           with --process-report: one JSON object, numbers in mm
</source>
        <translation>  --json           搭配 --process-report：輸出一個 JSON 物件，數值以 mm 為單位
</translation>
    </message>
    <message>
        <source>Settings are read from $XDG_CONFIG_HOME/roundness/roundness.conf
(~/.config/roundness/roundness.conf), one key=value a line; the options above
override them for one run and are not saved:
</source>
        <translation>設定讀自 $XDG_CONFIG_HOME/roundness/roundness.conf
（~/.config/roundness/roundness.conf），每行一個 key=value；上列選項
僅在本次執行時覆蓋設定，且不會儲存：
</translation>
    </message>
    <message>
        <source>A reading after a complete part is recorded as ignored: New part (Ctrl+N)
starts the next. SIGTERM, SIGINT and SIGHUP end the program with status 0, the
part in progress written.
</source>
        <translation>零件完成後的讀數會記錄為已忽略：新零件（Ctrl+N）開始下一個零件。
SIGTERM、SIGINT 與 SIGHUP 會以狀態 0 結束程式，並寫入進行中的零件。
</translation>
    </message>
    <message>
        <source>option &apos;--gauge-study&apos; needs a file</source>
        <translation>選項「--gauge-study」需要一個檔案</translation>
    </message>
    <message>
        <source>option &apos;--pdf&apos; needs a file name</source>
        <translation>選項「--pdf」需要一個檔名</translation>
    </message>
    <message>
        <source>option &apos;--type&apos; needs the study&apos;s type: 1, 2 or 3</source>
        <translation>選項「--type」需要研究類型：1、2 或 3</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a number with a &apos;.&apos; point</source>
        <translation>選項「%1」需要以「.」為小數點的數字</translation>
    </message>
    <message>
        <source>option &apos;--alpha&apos; must be above 0 and below 1</source>
        <translation>選項「--alpha」必須大於 0 且小於 1</translation>
    </message>
    <message>
        <source>option &apos;--resolution&apos; must be above 0</source>
        <translation>選項「--resolution」必須大於 0</translation>
    </message>
    <message>
        <source>option &apos;--tolerance&apos; with &apos;--gauge-study&apos; needs a number above 0</source>
        <translation>與「--gauge-study」一起使用時，選項「--tolerance」需要大於 0 的數字</translation>
    </message>
    <message>
        <source>option &apos;--stage&apos; only works with &apos;--process-report&apos;</source>
        <translation>選項「--stage」只能與「--process-report」一起使用</translation>
    </message>
    <message>
        <source>options &apos;--type&apos;, &apos;--reference&apos;, &apos;--resolution&apos;, &apos;--alpha&apos; and &apos;--pdf&apos; only work with &apos;--gauge-study&apos;</source>
        <translation>選項「--type」、「--reference」、「--resolution」、「--alpha」與「--pdf」只能與「--gauge-study」一起使用</translation>
    </message>
    <message>
        <source>  --type 1|2|3     with a plain CSV: type 1 (one master), 2 (GR&amp;R), 3 (one operator)
</source>
        <translation>  --type 1|2|3     用於一般 CSV：類型 1（一個標準件）、2（GR&amp;R）、3（一位操作員）
</translation>
    </message>
    <message>
        <source>  --tolerance T    with --gauge-study: the tolerance, in the values&apos; unit
</source>
        <translation>  --tolerance T    與 --gauge-study 一起：公差，單位同數值
</translation>
    </message>
    <message>
        <source>  --reference X    with --gauge-study --type 1: the master&apos;s reference value
</source>
        <translation>  --reference X    與 --gauge-study --type 1 一起：標準件的參考值
</translation>
    </message>
    <message>
        <source>  --resolution R   with --gauge-study: the gauge step, for the resolution figure
</source>
        <translation>  --resolution R   與 --gauge-study 一起：量具刻度，用於解析度數值
</translation>
    </message>
    <message>
        <source>  --pdf FILE       with --gauge-study and a study&apos;s own file: write its report
</source>
        <translation>  --pdf FILE       與 --gauge-study 及研究本身的檔案一起：寫出其報告
</translation>
    </message>
    <message>
        <source>option &apos;--from&apos; needs the database&apos;s schema version, 1 to %1</source>
        <translation>選項 &apos;--from&apos; 需要資料庫的結構描述版本，1 到 %1</translation>
    </message>
    <message>
        <source>option &apos;--from&apos; only works with &apos;--database-schema&apos;</source>
        <translation>選項 &apos;--from&apos; 只能與 &apos;--database-schema&apos; 一起使用</translation>
    </message>
    <message>
        <source>option &apos;--operator&apos; needs an operator ID</source>
        <translation>選項「--operator」需要操作員編號</translation>
    </message>
    <message>
        <source>  --operator ID    sign operator ID in from the start: the part rows carry it
</source>
        <translation>  --operator ID    從啟動起以操作員 ID 登入：零件紀錄列會載明此操作員
</translation>
    </message>
    <message>
        <source>  tolerance=MM     the roundness that passes (the Limits dialog saves it)
  size_min=MM      the smallest diameter that passes (saved by Limits)
  size_max=MM      the largest diameter that passes (saved by Limits)
  auto_next=true   start the next part with the first reading after a complete one
  strict=true      as --strict for every run
  report=true      write each complete part&apos;s PDF report to the records folder
  records_folder=DIR  where the records go
  port=DEVICE      the port the Port menu chose
  sign_in=required ask who measures at start and after each sign-out
  database=CONNINFO  the factory&apos;s PostgreSQL database (no password here)
  station=NAME     this station&apos;s name in the database (else the host name)
</source>
        <translation>  tolerance=MM     合格的真圓度（由「界限」對話框儲存）
  size_min=MM      合格的最小直徑（由「界限」儲存）
  size_max=MM      合格的最大直徑（由「界限」儲存）
  auto_next=true   零件完成後，下一筆讀數即開始下一個零件
  strict=true      每次執行皆如同 --strict
  report=true      將每個完成零件的 PDF 報告寫入紀錄資料夾
  records_folder=DIR  紀錄存放的資料夾
  port=DEVICE      「序列埠」選單所選的序列埠
  sign_in=required 啟動時及每次登出後詢問由誰量測
  database=CONNINFO  工廠的 PostgreSQL 資料庫（此處不可含密碼）
  station=NAME     本工作站在資料庫中的名稱（未設定時為主機名稱）
</translation>
    </message>
    <message>
        <source>Right-click the window for the commands (shortcuts work at any time):
  New part (Ctrl+N), Discard last reading (Ctrl+Z), Part ID (Ctrl+I),
  Limits (Ctrl+T), Sign in (Ctrl+L), Sign out (Ctrl+Shift+L),
  Save picture (Ctrl+S), Open records folder, Port,
  Form of the part (Ctrl+H), Part report (PDF) (Ctrl+P), About,
  Process (Ctrl+R), New baseline, Process report (PDF) (Ctrl+Shift+P).
</source>
        <translation>在視窗上按右鍵可使用下列指令（快速鍵隨時可用）：
  新零件（Ctrl+N）、捨棄最後一筆讀數（Ctrl+Z）、零件編號（Ctrl+I）、
  界限（Ctrl+T）、登入（Ctrl+L）、登出（Ctrl+Shift+L）、
  儲存圖片（Ctrl+S）、開啟紀錄資料夾、序列埠、
  零件形狀（Ctrl+H）、零件報告（Ctrl+P）、關於、
  製程（Ctrl+R）、新基準、製程報告（Ctrl+Shift+P）。
</translation>
    </message>
    <message>
        <source>Each change of the limits, the port, the records folder, the report setting,
the operator and a new baseline, and each start and stop, is logged first in
changes.csv in the records folder; so is a setting edited between two runs.
</source>
        <translation>界限、序列埠、紀錄資料夾、報告設定、操作員與新基準的每次變更，以及每次
啟動與結束，都會先記錄在紀錄資料夾的 changes.csv 中；兩次執行之間被編輯的
設定也會記錄。
</translation>
    </message>
    <message>
        <source>Gauge study (Ctrl+G), at the menu&apos;s end, sets up a gauge study and leads it
measurement by measurement; its CSV and report go to the records&apos; studies/.
</source>
        <translation>量具研究（Ctrl+G，位於選單末端）設定量具研究，並逐次引導量測；
其 CSV 與報告存放於紀錄資料夾的 studies/。
</translation>
    </message>
    <message>
        <source>  --port DEVICE    read the gauge on DEVICE (e.g. /dev/ttyUSB0 or a
                   /dev/serial/by-id/ name) for this run instead of the port
                   chosen in the window, or else the stored port COM2 (/dev/ttyS1)
</source>
        <translation>  --port DEVICE    本次執行從 DEVICE（例如 /dev/ttyUSB0 或 /dev/serial/by-id/
                   下的名稱）讀取量規，而非視窗中選定的序列埠，
                   或預設的序列埠 COM2（/dev/ttyS1）
</translation>
    </message>
    <message>
        <source>  --list-ports     list the serial ports present, one a line: stable name,
                   device, description; then exit
</source>
        <translation>  --list-ports     列出現有的序列埠，每行一個：固定名稱、裝置、說明；
                   然後結束
</translation>
    </message>
    <message>
        <source>  --demo           read a simulated gauge on a pseudo-terminal that sends one
                   30-sample part
</source>
        <translation>  --demo           從虛擬終端機上的模擬量規讀取，它會送出一個
                   30 個樣本的零件
</translation>
    </message>
    <message>
        <source>  --snapshot FILE  with --demo: once the part is read, press the five buttons,
                   write the window to the PNG file FILE and exit
</source>
        <translation>  --snapshot FILE  搭配 --demo：零件讀取完成後按下五個按鈕，
                   將視窗寫入 PNG 檔案 FILE 並結束
</translation>
    </message>
    <message>
        <source>  --strict         take only a number with a point and at least four decimals
                   within 14.9000...14.9999 as a reading; say why another
                   is turned down
</source>
        <translation>  --strict         只接受帶小數點、至少四位小數且介於
                   14.9000...14.9999 之間的數字作為讀數；其他讀數
                   會說明拒收原因
</translation>
    </message>
    <message>
        <source>  --records DIR    keep the records (readings.csv, parts.csv) in DIR instead of
                   $XDG_DATA_HOME/roundness (~/.local/share/roundness)
</source>
        <translation>  --records DIR    將紀錄（readings.csv、parts.csv）保存在 DIR，而不是
                   $XDG_DATA_HOME/roundness（~/.local/share/roundness）
</translation>
    </message>
    <message>
        <source>  --tolerance MM   judge each complete part: PASS when its roundness is at most
                   MM (above 0, below 0.1); empty for none
</source>
        <translation>  --tolerance MM   判定每個完成的零件：真圓度不大於 MM 時為 PASS
                   （大於 0、小於 0.1）；留空表示不判定
</translation>
    </message>
    <message>
        <source>  --size-min MM    judge each complete part&apos;s diameters too: FAIL when one is
                   below MM (14.9000...14.9999, in steps of 0.0001); empty for none
</source>
        <translation>  --size-min MM    也判定每個完成零件的直徑：有直徑小於 MM 時為 FAIL
                   （14.9000...14.9999，步距 0.0001）；留空表示不判定
</translation>
    </message>
    <message>
        <source>  --auto-next      start the next part with the first reading after a
                   complete one
</source>
        <translation>  --auto-next      零件完成後，以下一筆讀數自動開始
                   下一個零件
</translation>
    </message>
    <message>
        <source>  --process-report  print the process figures (control limits, run-rule
                   signals, capability) of the last stage of the records and
                   exit, without a port or a window
</source>
        <translation>  --process-report  列出紀錄最後一個階段的製程數據（管制界限、判定規則
                   訊號、製程能力）後結束，不開啟連接埠或視窗
</translation>
    </message>
    <message>
        <source>  --gauge-study FILE  compute a gauge study (type 1, or GR&amp;R by ANOVA) from a
                   study&apos;s own CSV or a plain CSV part,operator,trial,value, print
                   it (with --json as one JSON object) and exit; status 2 for a
                   file that cannot be a study
</source>
        <translation>  --gauge-study FILE  由研究本身的 CSV 或一般 CSV（part,operator,trial,value）
                   計算量具研究（類型 1，或以 ANOVA 的 GR&amp;R），印出結果
                   （加 --json 則為一個 JSON 物件）後結束；檔案無法構成研究時
                   結束狀態為 2
</translation>
    </message>
    <message>
        <source>  --alpha A        with --gauge-study: the level above which the part x operator
                   interaction is pooled (0.05 unless given)
</source>
        <translation>  --alpha A        與 --gauge-study 一起：工件 x 操作員交互作用的 p 高於此
                   水準時併入誤差（未給時為 0.05）
</translation>
    </message>
    <message>
        <source>  --database CONNINFO  send the records to this PostgreSQL database for this
                   run (a libpq connection string or URI, never with a password)
</source>
        <translation>  --database CONNINFO  本次執行將紀錄傳送到此 PostgreSQL 資料庫
                   （libpq 連線字串或 URI，不可含密碼）
</translation>
    </message>
    <message>
        <source>  --database-schema --from N  print the SQL that upgrades a database of schema
                   version N, in one transaction, and exit
</source>
        <translation>  --database-schema --from N  印出在單一交易中升級結構描述版本 N
                   之資料庫的 SQL，然後結束
</translation>
    </message>
</context>
<context>
    <name>VerdictTexts</name>
    <message>
        <source>roundness %1 mm above %2</source>
        <translation>真圓度 %1 mm 高於 %2</translation>
    </message>
    <message>
        <source>diameter %1 mm below %2 at %3°</source>
        <translation>直徑 %1 mm 低於 %2，位於 %3°</translation>
    </message>
    <message>
        <source>diameter %1 mm above %2 at %3°</source>
        <translation>直徑 %1 mm 高於 %2，位於 %3°</translation>
    </message>
    <message>
        <source>INCOMPLETE</source>
        <translation>未完成</translation>
    </message>
    <message>
        <source>Roundness tolerance</source>
        <translation>真圓度公差</translation>
    </message>
    <message>
        <source>Smallest diameter</source>
        <translation>最小直徑</translation>
    </message>
    <message>
        <source>Largest diameter</source>
        <translation>最大直徑</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number in mm</source>
        <translation>「%1」不是以 mm 為單位的數字</translation>
    </message>
    <message>
        <source>%1 mm is finer than the gauge&apos;s step of 0.0001 mm</source>
        <translation>%1 mm 比量規的 0.0001 mm 步距更細</translation>
    </message>
    <message>
        <source>%1 mm is not above 0 and below 0.1 mm</source>
        <translation>%1 mm 不在 0 以上且 0.1 mm 以下</translation>
    </message>
    <message>
        <source>%1 mm is outside what the gauge reads, 14.9000 to 14.9999 mm</source>
        <translation>%1 mm 超出量規讀值範圍 14.9000 至 14.9999 mm</translation>
    </message>
    <message>
        <source>%1 mm is above the largest diameter</source>
        <translation>%1 mm 大於最大直徑</translation>
    </message>
    <message>
        <source>%1 mm has more than 5 decimals: the records keep a roundness to 0.00001 mm</source>
        <translation>%1 mm 超過 5 位小數：紀錄中的真圓度只保留到 0.00001 mm</translation>
    </message>
    <message>
        <source>PASS</source>
        <translation>合格</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>不合格</translation>
    </message>
    <message>
        <source>roundness</source>
        <translation>真圓度</translation>
    </message>
    <message>
        <source>size min</source>
        <translation>最小尺寸</translation>
    </message>
    <message>
        <source>size max</source>
        <translation>最大尺寸</translation>
    </message>
    <message>
        <source>, </source>
        <translation>、</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>not a regular file</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>cannot reach the display &apos;%1&apos;: no window system answers there (unset DISPLAY to run without a window)</source>
        <translation>無法連線到顯示器 &apos;%1&apos;：該處沒有視窗系統回應（取消設定 DISPLAY 即可不開視窗執行）</translation>
    </message>
    <message>
        <source>the simulated gauge sent no complete part</source>
        <translation>模擬量規沒有送出完整的零件</translation>
    </message>
    <message>
        <source>wrote the window to %1</source>
        <translation>已將視窗寫入 %1</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>無法寫入 %1：%2</translation>
    </message>
    <message>
        <source>cannot start the simulated gauge: %1</source>
        <translation>無法啟動模擬量規：%1</translation>
    </message>
    <message>
        <source>No serial ports found.</source>
        <translation>找不到序列埠。</translation>
    </message>
    <message>
        <source>Messages dropped, as standard error could not take them in time: %1</source>
        <translation>標準錯誤輸出未能及時接收，已捨棄的訊息：%1</translation>
    </message>
    <message>
        <source>Part lines dropped, as standard output could not take them in time: %1</source>
        <translation>標準輸出未能及時接收，已捨棄的零件行：%1</translation>
    </message>
</context>
</TS>
