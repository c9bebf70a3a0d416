#include "refhost/examine/sheet_words.h"

#include <array>

#include "hostsim/languages.h"

namespace refhost {
namespace {

struct WordRow {
    Word word;
    // In the order of hostsim::kLanguages: Arabic, Chinese, German, English, Spanish, French,
    // Hebrew, Italian, Japanese, Portuguese, Russian, Indonesian, Hindi.
    std::array<const char*, hostsim::kLanguages.size()> text;
};

constexpr WordRow kWords[] = {
    {Word::LanguageName,
     {"العربية", "中文（繁體）", "Deutsch", "English", "español", "français", "עברית", "italiano", "日本語",
      "português", "русский", "Bahasa Indonesia", "हिन्दी"}},
    {Word::Intro,
     {"كل ما في هذه الصفحة هو ما أجاب به المكوّن الإضافي نفسه المضيفَ المرجعي عبر دواله المُصدَّرة؛ نصوصه باللغة {0}.",
      "本頁的每一項內容，都是外掛程式本身透過其匯出函式回答參考主機的結果；其文字為{0}。",
      "Jede Angabe auf dieser Seite ist die Antwort, die das Plug-in selbst dem Referenz-Host über seine Exporte gab; "
      "seine Texte sind auf {0}.",
      "Every fact on this page is what the plug-in itself answered the reference host through its exports; its texts "
      "are in {0}.",
      "Cada dato de esta página es lo que el propio complemento respondió al host de referencia a través de sus "
      "exportaciones; sus textos están en {0}.",
      "Chaque information de cette page est ce que le module lui-même a répondu à l’hôte de référence par ses "
      "exportations ; ses textes sont en {0}.",
      "כל פרט בדף זה הוא מה שהתוסף עצמו ענה למארח הייחוס דרך הפונקציות המיוצאות שלו; הטקסטים שלו ב{0}.",
      "Ogni dato di questa pagina è ciò che il plug-in stesso ha risposto all’host di riferimento attraverso le sue "
      "esportazioni; i suoi testi sono in {0}.",
      "このページの内容はすべて、プラグイン自身がエクスポート関数を通じて参照ホストに答えたものです。テキストは{0}"
      "です。",
      "Cada dado desta página é o que o próprio plug-in respondeu ao host de referência através das suas exportações; "
      "os seus textos estão em {0}.",
      "Все сведения на этой странице — ответы самого подключаемого модуля эталонному хосту через его экспортируемые "
      "функции; его тексты — на языке: {0}.",
      "Setiap keterangan di halaman ini adalah jawaban plug-in itu sendiri kepada host referensi melalui fungsi "
      "ekspornya; teksnya dalam {0}.",
      "इस पृष्ठ की हर जानकारी वही है जो प्लग-इन ने स्वयं अपने निर्यातित फ़ंक्शनों के माध्यम से संदर्भ होस्ट को उत्तर में दी; इसके पाठ {0} में "
      "हैं।"}},
    {Word::HeadBehaviour,
     {"كيف يعمل", "運作方式", "Verhalten", "How it behaves", "Cómo funciona", "Fonctionnement", "אופן הפעולה",
      "Funzionamento", "動作", "Funcionamento", "Как он работает", "Cara kerja", "यह कैसे काम करता है"}},
    {Word::HeadParameters,
     {"المعاملات", "參數", "Parameter", "Parameters", "Parámetros", "Paramètres", "פרמטרים", "Parametri",
      "パラメーター", "Parâmetros", "Параметры", "Parameter", "पैरामीटर"}},
    {Word::HeadPoints,
     {"نقاط التوصيل", "連接點", "Anschlusspunkte", "Connection points", "Puntos de conexión", "Points de connexion",
      "נקודות חיבור", "Punti di connessione", "接続点", "Pontos de ligação", "Точки подключения", "Titik sambungan",
      "संयोजन बिंदु"}},
    {Word::HeadTruth,
     {"ما يوصله كل وضع", "各設定所連接的點", "Was jede Einstellung verbindet", "What each setting connects",
      "Qué conecta cada ajuste", "Ce que relie chaque réglage", "מה כל מצב מחבר", "Cosa collega ogni impostazione",
      "各設定で接続される点", "O que cada posição liga", "Что соединяет каждое положение",
      "Apa yang disambungkan setiap pengaturan", "प्रत्येक सेटिंग क्या जोड़ती है"}},
    {Word::HeadIntegrators,
     {"لمطوّري المضيفات", "供整合人員參考", "Für Integratoren", "For integrators", "Para integradores",
      "Pour les intégrateurs", "למשלבים", "Per gli integratori", "統合担当者向け", "Para integradores",
      "Для интеграторов", "Untuk integrator", "इंटीग्रेटरों के लिए"}},
    {Word::ColParameter,
     {"المعامل", "參數", "Parameter", "parameter", "parámetro", "paramètre", "פרמטר", "parametro", "パラメーター",
      "parâmetro", "параметр", "parameter", "पैरामीटर"}},
    {Word::ColMeaning,
     {"المعنى", "意義", "Bedeutung", "meaning", "significado", "signification", "משמעות", "significato", "意味",
      "significado", "значение", "arti", "अर्थ"}},
    {Word::ColAccepted,
     {"القيم المقبولة", "可接受的值", "zulässige Werte", "accepted values", "valores admitidos", "valeurs admises",
      "ערכים מותרים", "valori ammessi", "使用できる値", "valores aceites", "допустимые значения", "nilai yang diterima",
      "स्वीकृत मान"}},
    {Word::ColDefault,
     {"القيمة الافتراضية", "預設值", "Vorgabe", "default", "predeterminado", "par défaut", "ברירת מחדל", "predefinito",
      "既定値", "predefinição", "по умолчанию", "bawaan", "डिफ़ॉल्ट"}},
    {Word::ColReplaced,
     {"القيمة خارجها تصبح", "超出範圍的值改為", "ein Wert außerhalb wird zu", "a value outside them becomes",
      "un valor fuera de ellos pasa a ser", "une valeur hors de celles-ci devient", "ערך מחוץ להם הופך ל",
      "un valore al di fuori diventa", "範囲外の値の置き換え先", "um valor fora deles passa a",
      "значение вне их заменяется на", "nilai di luarnya menjadi", "इनके बाहर का मान बन जाता है"}},
    {Word::ColUnit,
     {"الوحدة", "單位", "Einheit", "unit", "unidad", "unité", "יחידה", "unità", "単位", "unidade", "единица", "satuan",
      "इकाई"}},
    {Word::ColPoint,
     {"النقطة", "點", "Punkt", "point", "punto", "point", "נקודה", "punto", "点", "ponto", "точка", "titik", "बिंदु"}},
    {Word::ColRole,
     {"الدور", "用途", "Rolle", "role", "función", "rôle", "תפקיד", "ruolo", "役割", "função", "назначение", "peran",
      "भूमिका"}},
    {Word::ColSetting,
     {"الوضع", "設定", "Einstellung", "setting", "ajuste", "réglage", "מצב", "impostazione", "設定", "posição",
      "положение", "pengaturan", "सेटिंग"}},
    {Word::ColJoined,
     {"النقاط الموصولة", "相連的點", "verbundene Punkte", "points connected", "puntos conectados", "points reliés",
      "נקודות מחוברות", "punti collegati", "接続される点", "pontos ligados", "соединённые точки",
      "titik yang tersambung", "जुड़े बिंदु"}},
    {Word::UnitPole,
     {"القطب {0}", "第 {0} 極", "Pol {0}", "pole {0}", "polo {0}", "pôle {0}", "קוטב {0}", "polo {0}", "極 {0}",
      "polo {0}", "полюс {0}", "kutub {0}", "ध्रुव {0}"}},
    {Word::UnitCircuit,
     {"الدائرة {0}", "電路 {0}", "Kreis {0}", "circuit {0}", "circuito {0}", "circuit {0}", "מעגל {0}", "circuito {0}",
      "回路 {0}", "circuito {0}", "цепь {0}", "sirkuit {0}", "परिपथ {0}"}},
    {Word::UnitContact,
     {"التلامس {0}", "觸點 {0}", "Kontakt {0}", "contact {0}", "contacto {0}", "contact {0}", "מגע {0}", "contatto {0}",
      "接点 {0}", "contacto {0}", "контакт {0}", "kontak {0}", "संपर्क {0}"}},
    {Word::RoleCommon,
     {"{0}: النقطة المشتركة", "{0}：公共點", "{0}: gemeinsamer Punkt", "{0}: common point", "{0}: punto común",
      "{0} : point commun", "{0}: נקודה משותפת", "{0}: punto comune", "{0}：共通点", "{0}: ponto comum",
      "{0}: общая точка", "{0}: titik bersama", "{0}: साझा बिंदु"}},
    {Word::RoleCloses,
     {"{0}: يتصل بالنقطة {1} عند {2}", "{0}：在 {2} 時與點 {1} 接通", "{0}: mit Punkt {1} verbunden bei {2}",
      "{0}: closes to point {1} at {2}", "{0}: se conecta al punto {1} en {2}", "{0} : relié au point {1} en {2}",
      "{0}: מתחבר לנקודה {1} ב{2}", "{0}: si collega al punto {1} in {2}", "{0}：{2} のとき点 {1} と接続",
      "{0}: liga ao ponto {1} em {2}", "{0}: соединяется с точкой {1} при {2}", "{0}: tersambung ke titik {1} pada {2}",
      "{0}: {2} पर बिंदु {1} से जुड़ता है"}},
    {Word::RoleContact,
     {"{0} ({1}): مع النقطة {2}، مغلق عندما تكون قيمة ذلك المعامل false",
      "{0}（{1}）：與點 {2} 之間，該參數為 false 時閉合",
      "{0} ({1}): mit Punkt {2}, geschlossen, wenn dieser Parameter false ist",
      "{0} ({1}): with point {2}, closed when that parameter is false",
      "{0} ({1}): con el punto {2}, cerrado cuando ese parámetro es false",
      "{0} ({1}) : avec le point {2}, fermé quand ce paramètre vaut false",
      "{0} ({1}): עם נקודה {2}, סגור כשהפרמטר הזה false",
      "{0} ({1}): con il punto {2}, chiuso quando quel parametro è false",
      "{0}（{1}）：点 {2} との間、このパラメーターが false のとき閉",
      "{0} ({1}): com o ponto {2}, fechado quando esse parâmetro é false",
      "{0} ({1}): с точкой {2}, замкнут, когда этот параметр равен false",
      "{0} ({1}): dengan titik {2}, tertutup bila parameter itu false",
      "{0} ({1}): बिंदु {2} के साथ, वह पैरामीटर false होने पर बंद"}},
    {Word::RoleNone,
     {"لا يوصله أي وضع", "沒有任何設定連接它", "keine Einstellung verbindet ihn", "no setting joins it",
      "ningún ajuste lo conecta", "aucun réglage ne le relie", "אף מצב אינו מחבר אותה",
      "nessuna impostazione lo collega", "どの設定でも接続されない", "nenhuma posição o liga",
      "не соединяется ни в одном положении", "tidak disambungkan oleh pengaturan mana pun", "कोई सेटिंग इसे नहीं जोड़ती"}},
    {Word::RuleZeroOrOne,
     {"0 أو 1 بالضبط", "僅限 0 或 1", "genau 0 oder 1", "exactly 0 or 1", "exactamente 0 o 1", "exactement 0 ou 1",
      "בדיוק 0 או 1", "esattamente 0 o 1", "0 または 1 のみ", "exatamente 0 ou 1", "ровно 0 или 1", "tepat 0 atau 1",
      "ठीक 0 या 1"}},
    {Word::RuleRange,
     {"عدد صحيح من {0} إلى {1}", "{0} 到 {1} 的整數", "eine ganze Zahl von {0} bis {1}", "a whole number, {0} to {1}",
      "un número entero de {0} a {1}", "un nombre entier de {0} à {1}", "מספר שלם מ־{0} עד {1}",
      "un numero intero da {0} a {1}", "{0} から {1} までの整数", "um número inteiro de {0} a {1}",
      "целое число от {0} до {1}", "bilangan bulat {0} sampai {1}", "{0} से {1} तक पूर्णांक"}},
    {Word::RuleWhole,
     {"عدد صحيح", "整數", "eine ganze Zahl", "a whole number", "un número entero", "un nombre entier", "מספר שלם",
      "un numero intero", "整数", "um número inteiro", "целое число", "bilangan bulat", "पूर्णांक"}},
    {Word::RuleTrueFalse,
     {"true أو false بالضبط", "僅限 true 或 false", "genau true oder false", "exactly true or false",
      "exactamente true o false", "exactement true ou false", "בדיוק true או false", "esattamente true o false",
      "true または false のみ", "exatamente true ou false", "ровно true или false", "tepat true atau false",
      "ठीक true या false"}},
    {Word::RuleNumber,
     {"عدد غير سالب", "不為負的數", "eine Zahl, nicht negativ", "a number, not negative", "un número no negativo",
      "un nombre non négatif", "מספר לא שלילי", "un numero non negativo", "負でない数", "um número não negativo",
      "неотрицательное число", "bilangan tidak negatif", "अऋणात्मक संख्या"}},
    {Word::MeanPosition,
     {"وضع المفتاح: أي التلامسات مغلقة (انظر أدناه)", "開關的位置：哪些觸點閉合（見下文）",
      "die Stellung des Schalters: welche Kontakte geschlossen sind (siehe unten)",
      "the position of the switch: which contacts are closed (see below)",
      "la posición del conmutador: qué contactos están cerrados (véase abajo)",
      "la position du commutateur : quels contacts sont fermés (voir plus bas)",
      "מצב המתג: אילו מגעים סגורים (ראו למטה)", "la posizione del commutatore: quali contatti sono chiusi (vedi sotto)",
      "スイッチの位置：どの接点が閉じるか（下記参照）",
      "a posição do comutador: que contactos estão fechados (ver abaixo)",
      "положение переключателя: какие контакты замкнуты (см. ниже)",
      "posisi sakelar: kontak mana yang tertutup (lihat di bawah)", "स्विच की स्थिति: कौन से संपर्क बंद हैं (नीचे देखें)"}},
    {Word::MeanContact,
     {"{0}: true يفتحه و false يغلقه", "{0}：true 斷開，false 閉合", "{0}: true öffnet ihn, false schließt ihn",
      "{0}: true opens it, false closes it", "{0}: true lo abre, false lo cierra", "{0} : true l’ouvre, false le ferme",
      "{0}: true פותח אותו, false סוגר אותו", "{0}: true lo apre, false lo chiude", "{0}：true で開、false で閉",
      "{0}: true abre-o, false fecha-o", "{0}: true размыкает, false замыкает",
      "{0}: true membukanya, false menutupnya", "{0}: true इसे खोलता है, false बंद करता है"}},
    {Word::MeanUntil,
     {"زمن بالثواني يُسلَّم إلى المحاكي مع كل تلامس (زمن «حتى»)",
      "以秒為單位的時間，隨每個觸點交給模擬器（其「直到」時間）",
      "eine Zeit in Sekunden, die der Simulator mit jedem Kontakt erhält (seine „Bis“-Zeit)",
      "a time in seconds, handed to the simulator with every contact (its “until” time)",
      "un tiempo en segundos que el simulador recibe con cada contacto (su tiempo «hasta»)",
      "une durée en secondes, transmise au simulateur avec chaque contact (son temps « jusqu’à »)",
      "זמן בשניות, המועבר לסימולטור עם כל מגע (זמן ה„עד” שלו)",
      "un tempo in secondi, passato al simulatore con ogni contatto (il suo tempo «fino a»)",
      "秒単位の時間。各接点とともにシミュレーターに渡される（「まで」の時間）",
      "um tempo em segundos, entregue ao simulador com cada contacto (o seu tempo «até»)",
      "время в секундах, передаваемое симулятору с каждым контактом (его время «до»)",
      "waktu dalam detik, diberikan ke simulator bersama setiap kontak (waktu “sampai”-nya)",
      "सेकंड में समय, जो हर संपर्क के साथ सिम्युलेटर को दिया जाता है (उसका “तक” समय)"}},
    {Word::MeanVoltage,
     {"أقصى جهد للتلامسات، يُسلَّم إلى المحاكي مع كل تلامس", "觸點的最大電壓，隨每個觸點交給模擬器",
      "die Höchstspannung der Kontakte, die der Simulator mit jedem Kontakt erhält",
      "the contacts’ maximum voltage, handed to the simulator with every contact",
      "la tensión máxima de los contactos, que el simulador recibe con cada contacto",
      "la tension maximale des contacts, transmise au simulateur avec chaque contact",
      "המתח המרבי של המגעים, המועבר לסימולטור עם כל מגע",
      "la tensione massima dei contatti, passata al simulatore con ogni contatto",
      "接点の最大電圧。各接点とともにシミュレーターに渡される",
      "a tensão máxima dos contactos, entregue ao simulador com cada contacto",
      "максимальное напряжение контактов, передаваемое симулятору с каждым контактом",
      "tegangan maksimum kontak, diberikan ke simulator bersama setiap kontak",
      "संपर्कों का अधिकतम वोल्टेज, जो हर संपर्क के साथ सिम्युलेटर को दिया जाता है"}},
    {Word::MeanCurrent,
     {"أقصى تيار للتلامسات، يُسلَّم إلى المحاكي مع كل تلامس", "觸點的最大電流，隨每個觸點交給模擬器",
      "der Höchststrom der Kontakte, den der Simulator mit jedem Kontakt erhält",
      "the contacts’ maximum current, handed to the simulator with every contact",
      "la corriente máxima de los contactos, que el simulador recibe con cada contacto",
      "le courant maximal des contacts, transmis au simulateur avec chaque contact",
      "הזרם המרבי של המגעים, המועבר לסימולטור עם כל מגע",
      "la corrente massima dei contatti, passata al simulatore con ogni contatto",
      "接点の最大電流。各接点とともにシミュレーターに渡される",
      "a corrente máxima dos contactos, entregue ao simulador com cada contacto",
      "максимальный ток контактов, передаваемый симулятору с каждым контактом",
      "arus maksimum kontak, diberikan ke simulator bersama setiap kontak",
      "संपर्कों की अधिकतम धारा, जो हर संपर्क के साथ सिम्युलेटर को दी जाती है"}},
    {Word::MeanOther,
     {"يُحفظ مع المفتاح؛ لا يحمله أي تلامس", "隨開關保存；不傳給任何觸點",
      "wird mit dem Schalter gespeichert; kein Kontakt trägt ihn", "kept with the switch; no contact carries it",
      "se guarda con el conmutador; ningún contacto lo lleva",
      "conservé avec le commutateur ; aucun contact ne le porte", "נשמר עם המתג; אף מגע אינו נושא אותו",
      "conservato con il commutatore; nessun contatto lo porta", "スイッチとともに保存されるが、どの接点にも渡されない",
      "guardado com o comutador; nenhum contacto o leva", "хранится с переключателем; ни один контакт его не получает",
      "disimpan bersama sakelar; tidak dibawa oleh kontak mana pun", "स्विच के साथ रखा जाता है; कोई संपर्क इसे नहीं लेता"}},
    {Word::CountPoles,
     {"عدد الأقطاب: {0}.", "極數：{0}。", "Pole: {0}.", "Poles: {0}.", "Polos: {0}.", "Pôles : {0}.", "קטבים: {0}.",
      "Poli: {0}.", "極数：{0}。", "Polos: {0}.", "Полюсов: {0}.", "Jumlah kutub: {0}.", "ध्रुव: {0}।"}},
    {Word::CountCircuits,
     {"عدد الدوائر: {0}؛ أوضاع كل منها: {1}.", "電路數：{0}；每個電路的位置數：{1}。",
      "Kreise: {0}; Stellungen je Kreis: {1}.", "Circuits: {0}; positions of each: {1}.",
      "Circuitos: {0}; posiciones de cada uno: {1}.", "Circuits : {0} ; positions de chacun : {1}.",
      "מעגלים: {0}; מצבים לכל אחד: {1}.", "Circuiti: {0}; posizioni di ciascuno: {1}.",
      "回路数：{0}、各回路の位置数：{1}。", "Circuitos: {0}; posições de cada um: {1}.",
      "Цепей: {0}; положений у каждой: {1}.", "Jumlah sirkuit: {0}; posisi tiap sirkuit: {1}.",
      "परिपथ: {0}; प्रत्येक की स्थितियाँ: {1}।"}},
    {Word::CountContacts,
     {"عدد التلامسات: {0}.", "觸點數：{0}。", "Kontakte: {0}.", "Contacts: {0}.", "Contactos: {0}.", "Contacts : {0}.",
      "מגעים: {0}.", "Contatti: {0}.", "接点数：{0}。", "Contactos: {0}.", "Контактов: {0}.", "Jumlah kontak: {0}.",
      "संपर्क: {0}।"}},
    {Word::SetTogether,
     {"المعامل «{0}» يضبطها جميعًا معًا.", "參數「{0}」同時設定全部。", "Der Parameter „{0}“ stellt alle zugleich.",
      "The parameter “{0}” sets all of them together.", "El parámetro «{0}» los ajusta todos a la vez.",
      "Le paramètre « {0} » les règle tous ensemble.", "הפרמטר „{0}” קובע את כולם יחד.",
      "Il parametro «{0}» li imposta tutti insieme.", "パラメーター「{0}」がすべてを同時に設定します。",
      "O parâmetro «{0}» ajusta-os todos em conjunto.", "Параметр «{0}» устанавливает их все одновременно.",
      "Parameter “{0}” mengatur semuanya sekaligus.", "पैरामीटर “{0}” इन सभी को एक साथ सेट करता है।"}},
    {Word::AtSetting,
     {"{0}: {1}.", "{0}：{1}。", "{0}: {1}.", "{0}: {1}.", "{0}: {1}.", "{0} : {1}.", "{0}: {1}.", "{0}: {1}.",
      "{0}：{1}。", "{0}: {1}.", "{0}: {1}.", "{0}: {1}.", "{0}: {1}।"}},
    {Word::ContactsOwn,
     {"لكل تلامس معامله الخاص: false يغلقه و true يفتحه.", "每個觸點都有自己的參數：false 閉合，true 斷開。",
      "Jeder Kontakt hat seinen eigenen Parameter: false schließt ihn, true öffnet ihn.",
      "Each contact has its own parameter: false closes it, true opens it.",
      "Cada contacto tiene su propio parámetro: false lo cierra, true lo abre.",
      "Chaque contact a son propre paramètre : false le ferme, true l’ouvre.",
      "לכל מגע פרמטר משלו: false סוגר אותו, true פותח אותו.",
      "Ogni contatto ha il proprio parametro: false lo chiude, true lo apre.",
      "各接点に専用のパラメーターがあり、false で閉、true で開になります。",
      "Cada contacto tem o seu próprio parâmetro: false fecha-o, true abre-o.",
      "У каждого контакта свой параметр: false замыкает его, true размыкает.",
      "Setiap kontak memiliki parameternya sendiri: false menutupnya, true membukanya.",
      "हर संपर्क का अपना पैरामीटर है: false इसे बंद करता है, true खोलता है।"}},
    {Word::JoinedLegend,
     {"a–b: النقطتان a و b موصولتان.", "a–b：點 a 與點 b 相連。", "a–b: Punkte a und b sind verbunden.",
      "a–b: points a and b are connected.", "a–b: los puntos a y b están conectados.",
      "a–b : les points a et b sont reliés.", "a–b: הנקודות a ו־b מחוברות.", "a–b: i punti a e b sono collegati.",
      "a–b：点 a と点 b が接続されます。", "a–b: os pontos a e b estão ligados.", "a–b: точки a и b соединены.",
      "a–b: titik a dan b tersambung.", "a–b: बिंदु a और b जुड़े हैं।"}},
    {Word::NoneJoined,
     {"لا شيء", "無", "keine", "none", "ninguno", "aucun", "אין", "nessuno", "なし", "nenhum", "нет", "tidak ada",
      "कोई नहीं"}},
    {Word::DilIntro,
     {"أوضاع {0} بهذا الترتيب: T تعني true (مفتوح)، F تعني false (مغلق). كل تلامس مغلقًا وحده:",
      "{0} 的設定，依此順序：T 為 true（斷開），F 為 false（閉合）。每次只閉合一個觸點：",
      "Einstellungen von {0} in dieser Reihenfolge: T true (offen), F false (geschlossen). Jeder Kontakt allein "
      "geschlossen:",
      "Settings of {0} in that order, T true (open), F false (closed). Each contact closed alone:",
      "Ajustes de {0}, en ese orden: T true (abierto), F false (cerrado). Cada contacto cerrado solo:",
      "Réglages de {0}, dans cet ordre : T true (ouvert), F false (fermé). Chaque contact fermé seul :",
      "מצבי {0}, בסדר הזה: T הוא true (פתוח), F הוא false (סגור). כל מגע סגור לבדו:",
      "Impostazioni di {0}, in quest’ordine: T true (aperto), F false (chiuso). Ogni contatto chiuso da solo:",
      "{0} の設定（この順）：T は true（開）、F は false（閉）。接点を一つだけ閉じた場合：",
      "Posições de {0}, por esta ordem: T true (aberto), F false (fechado). Cada contacto fechado sozinho:",
      "Положения {0} в этом порядке: T — true (разомкнут), F — false (замкнут). Каждый контакт замкнут отдельно:",
      "Pengaturan {0}, sesuai urutan itu: T true (terbuka), F false (tertutup). Setiap kontak tertutup sendiri:",
      "{0} की सेटिंग, इसी क्रम में: T यानी true (खुला), F यानी false (बंद)। हर संपर्क अकेले बंद:"}},
    {Word::AllSettings,
     {"جميع الأوضاع ({0})", "全部 {0} 種設定", "Alle {0} Einstellungen", "All {0} settings", "Los {0} ajustes",
      "Les {0} réglages", "כל {0} המצבים", "Tutte le {0} impostazioni", "全 {0} 通りの設定", "As {0} posições",
      "Все положения ({0})", "Semua {0} pengaturan", "सभी {0} सेटिंग"}},
    {Word::CaptionStored,
     {"كما هو مخزَّن: الصورة النقطية {0} × {1} بكسل، مكبَّرة 8 مرات، ونقاط توصيلها ({2}) محاطة بدوائر ومرقَّمة.",
      "儲存的樣子：{0} × {1} 像素的點陣圖，放大 8 倍，{2} 個連接點加圈並編號。",
      "Wie gespeichert: die Bitmap, {0} × {1} Pixel, 8-fach vergrößert, ihre {2} Anschlusspunkte umkreist und "
      "nummeriert.",
      "As stored: the bitmap {0} × {1} pixels, 8 times enlarged, its {2} connection points ringed and numbered.",
      "Tal como está guardado: el mapa de bits de {0} × {1} píxeles, ampliado 8 veces, con sus {2} puntos de conexión "
      "rodeados y numerados.",
      "Tel qu’enregistré : le bitmap de {0} × {1} pixels, agrandi 8 fois, ses {2} points de connexion cerclés et "
      "numérotés.",
      "כפי שנשמר: מפת הסיביות {0} × {1} פיקסלים, מוגדלת פי 8, ו־{2} נקודות החיבור שלה מוקפות וממוספרות.",
      "Come è memorizzata: la bitmap di {0} × {1} pixel, ingrandita 8 volte, con i suoi {2} punti di connessione "
      "cerchiati e numerati.",
      "保存されたとおり：{0} × {1} ピクセルのビットマップを 8 倍に拡大し、{2} 個の接続点を丸で囲んで番号を付けたもの。",
      "Tal como guardado: o mapa de bits de {0} × {1} píxeis, ampliado 8 vezes, com os seus {2} pontos de ligação "
      "circundados e numerados.",
      "Как хранится: растровое изображение {0} × {1} пикселей, увеличенное в 8 раз, его точки подключения ({2}) "
      "обведены и пронумерованы.",
      "Seperti tersimpan: bitmap {0} × {1} piksel, diperbesar 8 kali, {2} titik sambungannya dilingkari dan diberi "
      "nomor.",
      "जैसा संग्रहीत है: {0} × {1} पिक्सेल का बिटमैप, 8 गुना बड़ा, इसके {2} संयोजन बिंदु घेरे और क्रमांकित।"}},
    {Word::CaptionKeyed,
     {"كما ترسمه المضيفات عادةً: الصورة نفسها وقد جُعل لون زاويتها العليا اليسرى {0} شفافًا، هنا فوق خلفية مربعات.",
      "主機通常的繪製方式：同一點陣圖，左上角的顏色 {0} 設為透明，此處以棋盤格為底。",
      "Wie Hosts sie meist zeichnen: dieselbe Bitmap, ihre Farbe oben links {0} ausgestanzt (durchsichtig), hier über "
      "einem karierten Grund.",
      "As hosts commonly draw it: the same bitmap with its top-left colour {0} keyed out (transparent), here over a "
      "chequered ground.",
      "Como suelen dibujarlo los hosts: el mismo mapa de bits con su color superior izquierdo {0} transparente, aquí "
      "sobre un fondo a cuadros.",
      "Tel que les hôtes le dessinent d’ordinaire : le même bitmap, sa couleur du coin supérieur gauche {0} rendue "
      "transparente, ici sur un fond en damier.",
      "כפי שמארחים מציירים אותה בדרך כלל: אותה מפת סיביות, וצבע הפינה השמאלית העליונה שלה {0} שקוף, כאן על רקע משובץ.",
      "Come gli host lo disegnano di solito: la stessa bitmap con il colore in alto a sinistra {0} reso trasparente, "
      "qui su uno sfondo a scacchi.",
      "ホストが通常描く形：同じビットマップの左上の色 {0} を透明にしたもの。ここでは市松模様の上に表示。",
      "Como os hosts costumam desenhá-lo: o mesmo mapa de bits com a cor do canto superior esquerdo {0} transparente, "
      "aqui sobre um fundo xadrez.",
      "Как его обычно рисуют хосты: то же изображение, цвет левого верхнего угла {0} сделан прозрачным, здесь на "
      "клетчатом фоне.",
      "Seperti biasanya digambar host: bitmap yang sama dengan warna kiri atasnya {0} dibuat transparan, di sini di "
      "atas latar kotak-kotak.",
      "जैसा होस्ट आम तौर पर बनाते हैं: वही बिटमैप, उसका ऊपर-बाएँ का रंग {0} पारदर्शी, यहाँ चेकदार पृष्ठभूमि पर।"}},
    {Word::Wiring,
     {"التوصيل: الوضع p من الدائرة c (تُعدّ الدوائر من 0) هو نقطة التوصيل {0}، والنقطة المشتركة للدائرة c هي النقطة {1} "
      "(هنا {2}، الأطراف العليا المعلَّمة {3}). الأرقام 1 و5 و9 على الرمز تقف بجانب النقاط 11 و7 و3، وليست أرقام أوضاع. "
      "ويبقى كلاهما كما يعرّفه المكوّن الإضافي، لأن الدوائر المرسومة من قبل تعتمد على أرقام النقاط.",
      "接線：電路 c（電路從 0 起算）的位置 p 是連接點 {0}，電路 c 的公共點是點 {1}（此處為 {2}，即標有 {3} "
      "的頂端引腳）。符號上的數字 1、5、9 位於點 11、7、3 "
      "旁邊，並非位置編號。兩者都保持外掛程式的定義，因為已繪製的電路依賴這些點的編號。",
      "Verdrahtung: Stellung p von Kreis c (Kreise ab 0 gezählt) ist Anschlusspunkt {0}, und der gemeinsame Punkt von "
      "Kreis c ist Punkt {1} (hier {2}, die oberen Anschlüsse mit den Buchstaben {3}). Die Ziffern 1, 5 und 9 auf dem "
      "Symbol stehen neben den Punkten 11, 7 und 3: Sie sind keine Stellungsnummern. Beides bleibt, wie das Plug-in es "
      "festlegt, denn bereits gezeichnete Schaltungen hängen von den Punktnummern ab.",
      "Wiring: position p of circuit c (circuits counted from 0) is connection point {0}, and the common point of "
      "circuit c is point {1} (here {2}, the top stubs lettered {3}). The digits 1, 5 and 9 drawn on the symbol stand "
      "beside points 11, 7 and 3: they are not position numbers. Both are kept as the plug-in defines them, since "
      "circuits already drawn depend on the point numbers.",
      "Cableado: la posición p del circuito c (los circuitos se cuentan desde 0) es el punto de conexión {0}, y el "
      "punto común del circuito c es el punto {1} (aquí {2}, los terminales superiores marcados {3}). Las cifras 1, 5 "
      "y 9 del símbolo están junto a los puntos 11, 7 y 3: no son números de posición. Ambos se mantienen como los "
      "define el complemento, porque los circuitos ya dibujados dependen de los números de los puntos.",
      "Câblage : la position p du circuit c (circuits comptés à partir de 0) est le point de connexion {0}, et le "
      "point commun du circuit c est le point {1} (ici {2}, les bornes du haut marquées {3}). Les chiffres 1, 5 et 9 "
      "du symbole sont à côté des points 11, 7 et 3 : ce ne sont pas des numéros de position. Les deux restent tels "
      "que le module les définit, car les circuits déjà dessinés dépendent des numéros des points.",
      "חיווט: מצב p של מעגל c (המעגלים נספרים מ־0) הוא נקודת החיבור {0}, והנקודה המשותפת של מעגל c היא הנקודה {1} (כאן "
      "{2}, ההדקים העליונים המסומנים {3}). הספרות 1, 5 ו־9 שעל הסמל עומדות ליד הנקודות 11, 7 ו־3: אין הן מספרי מצבים. "
      "שניהם נשארים כפי שהתוסף מגדיר אותם, כי מעגלים שכבר צוירו תלויים במספרי הנקודות.",
      "Cablaggio: la posizione p del circuito c (circuiti contati da 0) è il punto di connessione {0}, e il punto "
      "comune del circuito c è il punto {1} (qui {2}, i terminali in alto contrassegnati {3}). Le cifre 1, 5 e 9 sul "
      "simbolo stanno accanto ai punti 11, 7 e 3: non sono numeri di posizione. Entrambi restano come li definisce il "
      "plug-in, perché i circuiti già disegnati dipendono dai numeri dei punti.",
      "配線：回路 c（回路は 0 から数える）の位置 p は接続点 {0}、回路 c の共通点は点 {1}（ここでは {2}、{3} "
      "と記された上端の端子）です。シンボル上の数字 1、5、9 は点 11、7、3 "
      "の横にあり、位置番号ではありません。すでに描かれた回路が点の番号に依存するため、どちらもプラグインの定義どおりで"
      "す。",
      "Ligações: a posição p do circuito c (circuitos contados a partir de 0) é o ponto de ligação {0}, e o ponto "
      "comum do circuito c é o ponto {1} (aqui {2}, os terminais de cima marcados {3}). Os algarismos 1, 5 e 9 do "
      "símbolo estão junto dos pontos 11, 7 e 3: não são números de posição. Ambos ficam como o plug-in os define, "
      "porque os circuitos já desenhados dependem dos números dos pontos.",
      "Соединения: положение p цепи c (цепи считаются от 0) — это точка подключения {0}, а общая точка цепи c — точка "
      "{1} (здесь {2}, верхние выводы с буквами {3}). Цифры 1, 5 и 9 на символе стоят рядом с точками 11, 7 и 3: это "
      "не номера положений. И то и другое остаётся так, как определяет модуль, потому что уже нарисованные схемы "
      "зависят от номеров точек.",
      "Pengawatan: posisi p dari sirkuit c (sirkuit dihitung dari 0) adalah titik sambungan {0}, dan titik bersama "
      "sirkuit c adalah titik {1} (di sini {2}, terminal atas berhuruf {3}). Angka 1, 5, dan 9 pada simbol berada di "
      "samping titik 11, 7, dan 3: itu bukan nomor posisi. Keduanya tetap seperti yang ditetapkan plug-in, karena "
      "rangkaian yang sudah digambar bergantung pada nomor titik.",
      "वायरिंग: परिपथ c (परिपथ 0 से गिने जाते हैं) की स्थिति p संयोजन बिंदु {0} है, और परिपथ c का साझा बिंदु बिंदु {1} है (यहाँ {2}, "
      "ऊपर के टर्मिनल जिन पर {3} लिखा है)। प्रतीक पर बने अंक 1, 5 और 9 बिंदुओं 11, 7 और 3 के पास हैं: ये स्थिति संख्याएँ नहीं हैं। दोनों वैसे "
      "ही रहते हैं जैसे प्लग-इन उन्हें परिभाषित करता है, क्योंकि पहले से बने परिपथ बिंदु संख्याओं पर निर्भर हैं।"}},
    {Word::IntKind,
     {"رقم النوع", "種類編號", "Art-Nummer", "kind number", "número de tipo", "numéro de type", "מספר סוג",
      "numero di tipo", "種類番号", "número de tipo", "номер вида", "nomor jenis", "प्रकार संख्या"}},
    {Word::IntEntry,
     {"مدخل اللوحة", "元件面板項目", "Palettenplatz", "palette entry", "entrada de la paleta", "entrée de la palette",
      "רשומה בלוח", "voce della tavolozza", "パレットの項目", "entrada da paleta", "позиция в палитре", "entri palet",
      "पैलेट प्रविष्टि"}},
    {Word::IntSchema,
     {"المخطط كما تكتبه GetValCompo", "GetValCompo 寫出的結構描述", "Schema, wie GetValCompo es schreibt",
      "schema as GetValCompo writes it", "esquema tal como lo escribe GetValCompo",
      "schéma tel que GetValCompo l’écrit", "הסכמה כפי ש־GetValCompo כותבת אותה", "schema come lo scrive GetValCompo",
      "GetValCompo が書くスキーマ", "esquema tal como GetValCompo o escreve", "схема, как её пишет GetValCompo",
      "skema seperti ditulis GetValCompo", "GetValCompo द्वारा लिखा स्कीमा"}},
    {Word::IntControl,
     {"عنصر التحكم بالوضع (TypeCompoVisual)", "位置控制項（TypeCompoVisual）", "Stellungsregler (TypeCompoVisual)",
      "position control (TypeCompoVisual)", "control de posición (TypeCompoVisual)",
      "commande de position (TypeCompoVisual)", "בקר מצב (TypeCompoVisual)", "controllo di posizione (TypeCompoVisual)",
      "位置コントロール（TypeCompoVisual）", "controlo de posição (TypeCompoVisual)",
      "управление положением (TypeCompoVisual)", "kontrol posisi (TypeCompoVisual)", "स्थिति नियंत्रण (TypeCompoVisual)"}},
    {Word::IntElements,
     {"العناصر بالقيم الافتراضية (InitParCompo)", "預設值下的元素（InitParCompo）",
      "Elemente mit den Vorgaben (InitParCompo)", "elements with the defaults (InitParCompo)",
      "elementos con los valores predeterminados (InitParCompo)", "éléments avec les valeurs par défaut (InitParCompo)",
      "רכיבים עם ברירות המחדל (InitParCompo)", "elementi con i valori predefiniti (InitParCompo)",
      "既定値での要素（InitParCompo）", "elementos com as predefinições (InitParCompo)",
      "элементы со значениями по умолчанию (InitParCompo)", "elemen dengan nilai bawaan (InitParCompo)",
      "डिफ़ॉल्ट मानों के साथ तत्व (InitParCompo)"}},
    {Word::Control0,
     {"النوع {0}: لا يوجد عنصر تحكم بالوضع على الشاشة", "類型 {0}：無畫面上的位置控制項",
      "Typ {0}: kein Stellungsregler auf dem Bildschirm", "type {0}: no on-screen position control",
      "tipo {0}: sin control de posición en pantalla", "type {0} : pas de commande de position à l’écran",
      "סוג {0}: אין בקר מצב על המסך", "tipo {0}: nessun controllo di posizione sullo schermo",
      "タイプ {0}：画面上の位置コントロールなし", "tipo {0}: sem controlo de posição no ecrã",
      "тип {0}: нет экранного управления положением", "tipe {0}: tanpa kontrol posisi di layar",
      "प्रकार {0}: स्क्रीन पर कोई स्थिति नियंत्रण नहीं"}},
    {Word::Control1,
     {"النوع 1: عنصر تحكم تبديل، في الوضع 0 أو 1", "類型 1：切換控制項，位置 0 或 1",
      "Typ 1: ein Umschaltregler, Stellung 0 oder 1", "type 1: a changeover position control, at position 0 or 1",
      "tipo 1: un control de conmutación, en la posición 0 o 1",
      "type 1 : une commande d’inversion, en position 0 ou 1", "סוג 1: בקר החלפה, במצב 0 או 1",
      "tipo 1: un controllo di commutazione, in posizione 0 o 1", "タイプ 1：切替コントロール（位置 0 または 1）",
      "tipo 1: um controlo de comutação, na posição 0 ou 1", "тип 1: переключатель, положение 0 или 1",
      "tipe 1: kontrol pengalih, pada posisi 0 atau 1", "प्रकार 1: चेंजओवर नियंत्रण, स्थिति 0 या 1"}},
    {Word::Control3,
     {"النوع 3: عنصر تحكم دوّار من {0} إلى {1}، بعنوان «{2}»", "類型 3：旋轉控制項，從 {0} 到 {1}，標示為「{2}」",
      "Typ 3: ein Drehregler von {0} bis {1}, beschriftet „{2}“",
      "type 3: a rotary position control from {0} to {1}, labelled “{2}”",
      "tipo 3: un control giratorio de {0} a {1}, con la etiqueta «{2}»",
      "type 3 : une commande rotative de {0} à {1}, libellée « {2} »",
      "סוג 3: בקר סיבובי מ־{0} עד {1}, עם התווית „{2}”",
      "tipo 3: un controllo rotativo da {0} a {1}, con l’etichetta «{2}»",
      "タイプ 3：{0} から {1} までのロータリーコントロール（ラベル「{2}」）",
      "tipo 3: um controlo rotativo de {0} a {1}, com a etiqueta «{2}»",
      "тип 3: поворотный регулятор от {0} до {1} с подписью «{2}»",
      "tipe 3: kontrol putar dari {0} sampai {1}, berlabel “{2}”", "प्रकार 3: {0} से {1} तक घूमने वाला नियंत्रण, लेबल “{2}”"}},
    {Word::ElementsOf,
     {"{0} × النوع {1}", "{0} 個類型 {1}", "{0} × Typ {1}", "{0} × type {1}", "{0} × tipo {1}", "{0} × type {1}",
      "{0} × סוג {1}", "{0} × tipo {1}", "タイプ {1} × {0}", "{0} × tipo {1}", "{0} × тип {1}", "{0} × tipe {1}",
      "{0} × प्रकार {1}"}},
    {Word::Raised,
     {"أطلق المكوّن الإضافي {0}", "外掛程式引發了 {0}", "das Plug-in löste den {0} aus", "the plug-in raised the {0}",
      "el complemento generó el {0}", "le module a levé l’erreur {0}", "התוסף העלה את {0}",
      "il plug-in ha sollevato {0}", "プラグインが {0} を発生させました", "o plug-in levantou o {0}",
      "модуль вызвал ошибку {0}", "plug-in memunculkan {0}", "प्लग-इन ने {0} उठाई"}},
};

static_assert(std::size(kWords) == static_cast<std::size_t>(Word::Count), "one row for every word");

constexpr bool inWordOrder() {
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        if (kWords[i].word != static_cast<Word>(i)) return false;
    }
    return true;
}
static_assert(inWordOrder(), "the rows in the order of Word");

// The words go into HTML as they are, with their places filled: none holds a character that
// HTML would read as markup.
constexpr bool plainText() {
    for (const WordRow& row : kWords) {
        for (const char* text : row.text) {
            for (const char* c = text; *c != '\0'; ++c) {
                if (*c == '<' || *c == '>' || *c == '&' || *c == '"') return false;
            }
        }
    }
    return true;
}
static_assert(plainText(), "no markup in a word");

std::size_t column(std::uint16_t language) {
    const std::uint16_t effective = hostsim::effectiveLanguage(language);
    std::size_t i = 0;
    while (hostsim::kLanguages[i] != effective) ++i;
    return i;
}

}  // namespace

std::string word(std::uint16_t language, Word which, const std::vector<std::string>& values) {
    const std::string text = kWords[static_cast<std::size_t>(which)].text[column(language)];
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t place = text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}'
                                      ? static_cast<std::size_t>(text[i + 1] - '0')
                                      : values.size();
        if (place < values.size()) {
            out += values[place];
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace refhost
