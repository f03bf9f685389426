<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="bg_BG">
<context>
    <name>AboutForm</name>
    <message>
        <source>About Lumo Vocabulary</source>
        <translation>За Lumo Vocabulary</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AdminForm</name>
    <message>
        <source>Dictionary</source>
        <translation>Речник</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Случайна</translation>
    </message>
    <message>
        <source>Show random data</source>
        <translation>Покажи случайна дума</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Инструменти</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Помощ</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Нова дума</translation>
    </message>
    <message>
        <source>Create new record</source>
        <translation>Добави нова дума</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Redact</source>
        <translation>Редактирай</translation>
    </message>
    <message>
        <source>Edit record</source>
        <translation>Редактирай текущата дума</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Изтрий</translation>
    </message>
    <message>
        <source>Delete current record</source>
        <translation>Изтрий текущата дума</translation>
    </message>
    <message>
        <source>Ctrl+D</source>
        <translation>Ctrl+D</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Изтрий всички</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Изтрий всички</translation>
    </message>
    <message>
        <source>Delete all records from database</source>
        <translation>Изтрий всички думи от речника</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Внасяне...</translation>
    </message>
    <message>
        <source>Add the words of a word list (TSV, CSV, KVTML, Anki) to the dictionary</source>
        <translation>Добави думите от списък с думи (TSV, CSV, KVTML, Anki) към речника</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Изнасяне...</translation>
    </message>
    <message>
        <source>Write every word of the dictionary to a word list (TSV, CSV, KVTML, Anki)</source>
        <translation>Запиши всички думи от речника в списък с думи (TSV, CSV, KVTML, Anki)</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Скрий</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Изход</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Pronounce</source>
        <translation>Произнеси</translation>
    </message>
    <message>
        <source>Speak the current English word</source>
        <translation>Произнеси текущата английска дума</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>Speak Learning Notes</source>
        <translation>Произнасяй учебните бележки</translation>
    </message>
    <message>
        <source>Speak the word of each learning note as it appears</source>
        <translation>Произнасяй думата на всяка учебна бележка, когато се появи</translation>
    </message>
    <message>
        <source>About</source>
        <translation>За програмата</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Отвори</translation>
    </message>
    <message>
        <source>Last filled up</source>
        <translation>Последно въведена</translation>
    </message>
    <message>
        <source>Last filled record</source>
        <translation>Последно въведена дума</translation>
    </message>
    <message>
        <source>Information about the last filled record</source>
        <translation>Сведения за последно въведената дума</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Information about entered words</source>
        <translation>Сведения за въведените думи</translation>
    </message>
    <message>
        <source>HTML Preview</source>
        <translation>HTML преглед</translation>
    </message>
    <message>
        <source>Generate HTML preview - for big databases slow procedure</source>
        <translation>Създай HTML преглед на речника (при голям речник е бавно)</translation>
    </message>
    <message>
        <source>New</source>
        <comment>the tool button, narrower than the menu</comment>
        <translation>Нова</translation>
    </message>
    <message>
        <source>Redact</source>
        <comment>the tool button, narrower than the menu</comment>
        <translation>Редакция</translation>
    </message>
    <message>
        <source>Lumo Vocabulary - %1 records</source>
        <translation>Lumo Vocabulary - %1 думи</translation>
    </message>
    <message>
        <source> Pos:%1</source>
        <translation> Поз.:%1</translation>
    </message>
    <message>
        <source>Delete the word %1 ?</source>
        <translation>Да се изтрие ли думата %1?</translation>
    </message>
    <message>
        <source>Delete all words from DataBase ?</source>
        <translation>Да се изтрият ли всички думи от речника?</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>The last word that was filled is %1</source>
        <translation>Последно въведената дума е %1</translation>
    </message>
    <message>
        <source>Please wait for a moment</source>
        <translation>Моля, изчакайте</translation>
    </message>
    <message>
        <source>No word begins with &quot;%1&quot;.</source>
        <translation>Няма дума, която започва с „%1“.</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>файлът е празен</translation>
    </message>
    <message>
        <source>it is not a database</source>
        <translation>файлът не е база данни</translation>
    </message>
    <message>
        <source>it is a database of another program, without the table English that holds the words</source>
        <translation>това е база данни на друга програма, без таблицата English с думите</translation>
    </message>
    <message>
        <source>The file %1 is not a dictionary: %2.</source>
        <translation>Файлът %1 не е речник: %2.</translation>
    </message>
</context>
<context>
    <name>DataFolder</name>
    <message>
        <source>Cannot read the starter dictionary %1: %2</source>
        <translation>Началният речник %1 не може да бъде прочетен: %2</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>%1 не може да бъде създаден: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 не може да бъде записан: %2</translation>
    </message>
    <message>
        <source>Cannot create the folder %1 for the starter dictionary</source>
        <translation>Папката %1 за началния речник не може да бъде създадена</translation>
    </message>
</context>
<context>
    <name>EditForm</name>
    <message>
        <source>EditForm</source>
        <translation>Дума</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английски</translation>
    </message>
    <message>
        <source>Word difficulty level</source>
        <translation>Ниво на трудност на думата</translation>
    </message>
    <message>
        <source>Transcription</source>
        <translation>Транскрипция</translation>
    </message>
    <message>
        <source>Click here to add a special transcript char to Transcription</source>
        <translation>Щракнете, за да добавите специален знак в транскрипцията</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>Български</translation>
    </message>
    <message>
        <source>Confirm changes</source>
        <translation>Потвърди промените</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation>Откажи промените</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отказ</translation>
    </message>
</context>
<context>
    <name>InformationForm</name>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Търсене:</translation>
    </message>
</context>
<context>
    <name>LanguageChoiceDialog</name>
    <message>
        <source>%1 does not say which of its languages is English and which is Bulgarian. Take the words from:</source>
        <translation>%1 не казва кой от езиците му е английски и кой е български. Думите да се вземат от:</translation>
    </message>
</context>
<context>
    <name>LanguageChoiceForm</name>
    <message>
        <source>Import</source>
        <translation>Внасяне</translation>
    </message>
    <message>
        <source>Which languages of the word list hold the English and the Bulgarian words?</source>
        <translation>Кои езици от списъка с думи съдържат английските и българските думи?</translation>
    </message>
    <message>
        <source>&amp;English:</source>
        <translation>&amp;Английски:</translation>
    </message>
    <message>
        <source>&amp;Bulgarian:</source>
        <translation>&amp;Български:</translation>
    </message>
</context>
<context>
    <name>LumoPropertyForm</name>
    <message>
        <source>Properties - </source>
        <translation>Настройки - </translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Fonts (Color, Size)</source>
        <translation>Шрифтове (цвят, размер)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английски</translation>
    </message>
    <message>
        <source>Transcription</source>
        <translation>Транскр.</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>Български</translation>
    </message>
    <message>
        <source>Use Alpha Colors (fast pc)</source>
        <translation>Алфа цветове (бърз PC)</translation>
    </message>
    <message>
        <source>Special</source>
        <translation>Специални</translation>
    </message>
    <message>
        <source>Frequency Interval</source>
        <translation>Смяна на думата</translation>
    </message>
    <message>
        <source>BG Words Delay</source>
        <translation>Пауза БГ</translation>
    </message>
    <message>
        <source>Text shadow</source>
        <translation>Сянка на текста</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Без</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Черно</translation>
    </message>
    <message>
        <source>Real (fast pc)</source>
        <translation>Реална (бърз PC)</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Работен плот</translation>
    </message>
    <message>
        <source>Bitmap or JPG file</source>
        <translation>BMP или JPG файл</translation>
    </message>
    <message>
        <source>Bitmap Position</source>
        <translation>Разположение</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Разтегнато</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>Мозайка</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>В центъра</translation>
    </message>
    <message>
        <source>Fit Center</source>
        <translation>Вписано в центъра</translation>
    </message>
    <message>
        <source>Additional</source>
        <translation>Допълнителни</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Показвай часа</translation>
    </message>
    <message>
        <source>Show Author&apos;s Name</source>
        <translation>Показвай автора</translation>
    </message>
    <message>
        <source>DataBase</source>
        <translation>Речник</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отказ</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Относно</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Затвори</translation>
    </message>
</context>
<context>
    <name>Maker</name>
    <message>
        <source>Words: FreeDict English-Bulgarian, CC-BY-SA-3.0</source>
        <translation>Думи: FreeDict английско-български, CC-BY-SA-3.0</translation>
    </message>
</context>
<context>
    <name>OptionsForm</name>
    <message>
        <source>Options</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>Основни</translation>
    </message>
    <message>
        <source>Star Learning Notes</source>
        <translation>Учебни бележки</translation>
    </message>
    <message>
        <source>Start with Windows</source>
        <translation>Старт при влизане</translation>
    </message>
    <message>
        <source>Get clipboard text</source>
        <translation>Следи клипборда</translation>
    </message>
    <message>
        <source>Hide on close button</source>
        <translation>Затваряне скрива</translation>
    </message>
    <message>
        <source>Word Colors</source>
        <translation>Цветове на думата</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Английски</translation>
    </message>
    <message>
        <source>Transcription</source>
        <translation>Транскрипция</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>Български</translation>
    </message>
    <message>
        <source>Repeat Task</source>
        <translation>Повторение</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>На всеки</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Трае</translation>
    </message>
    <message>
        <source>Delay BG</source>
        <translation>Пауза БГ</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Бележка</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвят</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Прозрачна</translation>
    </message>
    <message>
        <source>Animate</source>
        <translation>Анимация</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Позиция</translation>
    </message>
    <message>
        <source>Upper Left Corner</source>
        <translation>Горе вляво</translation>
    </message>
    <message>
        <source>Upper Right Corner</source>
        <translation>Горе вдясно</translation>
    </message>
    <message>
        <source>Down Left Corner</source>
        <translation>Долу вляво</translation>
    </message>
    <message>
        <source>Down Right Corner</source>
        <translation>Долу вдясно</translation>
    </message>
    <message>
        <source>Animate Axis</source>
        <translation>Ос на анимацията</translation>
    </message>
    <message>
        <source>X Axis</source>
        <translation>Ос X</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Ос Y</translation>
    </message>
    <message>
        <source>Confirm changes</source>
        <translation>Потвърди промените</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel changes</source>
        <translation>Откажи промените</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отказ</translation>
    </message>
</context>
<context>
    <name>ProgressForm</name>
    <message>
        <source>Progres</source>
        <translation>Напредък</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
</context>
<context>
    <name>PropertyFormRules</name>
    <message>
        <source>Bitmap files|*.bmp|JPG files|*.jpg|JPeg files|*.jpeg</source>
        <translation>BMP файлове|*.bmp|JPG файлове|*.jpg|JPEG файлове|*.jpeg</translation>
    </message>
    <message>
        <source>Vocabulary database|english.mdb</source>
        <translation>Речник|english.mdb</translation>
    </message>
</context>
<context>
    <name>ReportDocuments</name>
    <message>
        <source>Report</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Word Level</source>
        <translation>Ниво на думата</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Брой</translation>
    </message>
    <message>
        <source>DataBase File</source>
        <translation>Файл на речника</translation>
    </message>
    <message>
        <source>Last filled word</source>
        <translation>Последно въведена дума</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Страница %1 от %2</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Първа</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Предишна</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Следваща</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Последна</translation>
    </message>
    <message>
        <source>The report could not be read: %1.</source>
        <translation>Справката не може да бъде прочетена: %1.</translation>
    </message>
    <message>
        <source>it ends early</source>
        <translation>свършва преждевременно</translation>
    </message>
    <message>
        <source>its header is too large</source>
        <translation>заглавната ѝ част е твърде голяма</translation>
    </message>
    <message>
        <source>it is not a report</source>
        <translation>това не е справка</translation>
    </message>
    <message>
        <source>its blocks are out of order</source>
        <translation>частите ѝ са разбъркани</translation>
    </message>
    <message>
        <source>its listing header is damaged</source>
        <translation>заглавната част на списъка е повредена</translation>
    </message>
</context>
<context>
    <name>ReportView</name>
    <message>
        <source>The program that shows the information window is missing: %1</source>
        <translation>Липсва програмата, която показва информационния прозорец: %1</translation>
    </message>
    <message>
        <source>The information window could not be started: %1: %2</source>
        <translation>Информационният прозорец не може да се стартира: %1: %2</translation>
    </message>
    <message>
        <source>The information window ended unexpectedly.</source>
        <translation>Информационният прозорец се затвори неочаквано.</translation>
    </message>
    <message>
        <source>The information window could not be shown: %1</source>
        <translation>Информационният прозорец не може да се покаже: %1</translation>
    </message>
    <message>
        <source>exit code %1</source>
        <translation>код на изход %1</translation>
    </message>
</context>
<context>
    <name>ReportWindow</name>
    <message>
        <source>Find...</source>
        <translation>Търсене...</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Запиши като...</translation>
    </message>
    <message>
        <source>Print to PDF...</source>
        <translation>Печат в PDF...</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 не може да се запише: %2</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Запиши като</translation>
    </message>
    <message>
        <source>HTML documents (*.html *.htm)</source>
        <translation>HTML документи (*.html *.htm)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Грешка</translation>
    </message>
    <message>
        <source>Print to PDF</source>
        <translation>Печат в PDF</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF документи (*.pdf)</translation>
    </message>
    <message>
        <source>Printing to %1...</source>
        <translation>Печат в %1...</translation>
    </message>
    <message>
        <source>Cannot print to %1.</source>
        <translation>Не може да се печата в %1.</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Не е намерено</translation>
    </message>
</context>
<context>
    <name>SaverEntry</name>
    <message>
        <source>Lumo Vocabulary Screen Saver</source>
        <translation>Скрийнсейвър Lumo Vocabulary</translation>
    </message>
</context>
<context>
    <name>Schema</name>
    <message>
        <source>%1 is on a PostgreSQL server, and Qt&apos;s driver for it is not installed (package libqt6sql6-psql).</source>
        <translation>%1 е на сървър PostgreSQL, а драйверът на Qt за него не е инсталиран (пакет libqt6sql6-psql).</translation>
    </message>
    <message>
        <source>The server of %1 asks for a password, and none was found. Put it in ~/.pgpass (or PGPASSWORD); it is never kept in the settings. The server said: %2</source>
        <translation>Сървърът на %1 иска парола, а такава не бе намерена. Запишете я в ~/.pgpass (или PGPASSWORD); в настройките тя никога не се пази. Сървърът каза: %2</translation>
    </message>
    <message>
        <source>The server of %1 cannot be reached: %2</source>
        <translation>Сървърът на %1 е недостъпен: %2</translation>
    </message>
</context>
<context>
    <name>ServerAddress</name>
    <message>
        <source>%1 is no server address: %2</source>
        <translation>%1 не е адрес на сървър: %2</translation>
    </message>
    <message>
        <source>the port %1 is not a port number</source>
        <translation>портът %1 не е номер на порт</translation>
    </message>
    <message>
        <source>it holds a password, which the settings would keep as plain text; put it in ~/.pgpass instead</source>
        <translation>съдържа парола, която настройките биха пазили като обикновен текст; запишете я в ~/.pgpass</translation>
    </message>
    <message>
        <source>it names no database (postgresql://host/database)</source>
        <translation>не назовава база данни (postgresql://хост/база)</translation>
    </message>
    <message>
        <source>the option %1 is not known (host, port and user are)</source>
        <translation>опцията %1 е непозната (познати са host, port и user)</translation>
    </message>
</context>
<context>
    <name>Speech</name>
    <message>
        <source>No sound device to speak on.</source>
        <translation>Няма звуково устройство за произнасяне.</translation>
    </message>
    <message>
        <source>No sound device to speak on: %1</source>
        <translation>Няма звуково устройство за произнасяне: %1</translation>
    </message>
    <message>
        <source>The speech engine cannot %1: %2</source>
        <translation>Гласовият синтезатор не може да %1: %2</translation>
    </message>
    <message>
        <source>load its data (Debian package espeak-ng-data)</source>
        <translation>зареди данните си (пакетът на Debian espeak-ng-data)</translation>
    </message>
    <message>
        <source>start</source>
        <translation>стартира</translation>
    </message>
    <message>
        <source>find the voice %1</source>
        <translation>намери гласа %1</translation>
    </message>
</context>
<context>
    <name>StandardOptions</name>
    <message>
        <source>      --help     display this help and exit
      --version  output version information and exit
</source>
        <translation>      --help     показва тази помощ и излиза
      --version  показва версията и излиза
</translation>
    </message>
    <message>
        <source>Home page: &lt;http://%1&gt;</source>
        <translation>Начална страница: &lt;http://%1&gt;</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>Lumo Vocabulary Version %1</source>
        <translation>Lumo Vocabulary, версия %1</translation>
    </message>
</context>
<context>
    <name>TAdminForm</name>
    <message>
        <source>No notification area is running: Hide minimises the window.</source>
        <translation>Няма област за известяване: „Скрий“ минимизира прозореца.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Грешка</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Потвърждение</translation>
    </message>
</context>
<context>
    <name>TEditForm</name>
    <message>
        <source>Transcribe</source>
        <translation>Транскрибирай</translation>
    </message>
    <message>
        <source>Fill the transcription from the English word (Ctrl+T)</source>
        <translation>Попълни транскрипцията от английската дума (Ctrl+T)</translation>
    </message>
    <message>
        <source>New Data</source>
        <translation>Нова дума</translation>
    </message>
    <message>
        <source>Edit Data</source>
        <translation>Редактиране на дума</translation>
    </message>
    <message>
        <source>Enter valid word</source>
        <translation>Въведете правилна дума</translation>
    </message>
    <message>
        <source>The word was not stored: %1</source>
        <translation>Думата не е записана: %1</translation>
    </message>
    <message>
        <source>Your changes to &quot;%1&quot; were not stored, because another program changed the word while this dialog was open. What you typed is still here: OK stores it over the word as it is now, Cancel keeps the other program&apos;s version.</source>
        <translation>Промените ви в „%1“ не са записани, защото друга програма промени думата, докато този прозорец беше отворен. Въведеното от вас е още тук: OK го записва върху думата в сегашния ѝ вид, „Отказ“ запазва версията на другата програма.</translation>
    </message>
    <message>
        <source>Your changes to &quot;%1&quot; were not stored, because another program deleted the word while this dialog was open. What you typed is still here: OK adds it as a new word, Cancel drops it.</source>
        <translation>Промените ви в „%1“ не са записани, защото друга програма изтри думата, докато този прозорец беше отворен. Въведеното от вас е още тук: OK го добавя като нова дума, „Отказ“ го отхвърля.</translation>
    </message>
    <message>
        <source>You have word [%1] with the same name in the DataBase</source>
        <translation>В речника вече има дума [%1] със същото име</translation>
    </message>
</context>
<context>
    <name>TLumoPropertyForm</name>
    <message>
        <source>Lumo Vocabulary Screen Saver Version %1</source>
        <translation>Скрийнсейвър Lumo Vocabulary, версия %1</translation>
    </message>
</context>
<context>
    <name>TMessageForm</name>
    <message>
        <source>Message</source>
        <translation>Съобщение</translation>
    </message>
</context>
<context>
    <name>TPaintMachine</name>
    <message>
        <source>Have a Problem with - %1!</source>
        <translation>Проблем с %1!</translation>
    </message>
    <message>
        <source>Please Select Correct DataBase File in ScreenSaver Settings... !</source>
        <translation>Моля, изберете правилния файл на речника в настройките на скрийнсейвъра!</translation>
    </message>
    <message>
        <source>There are no records in the Database</source>
        <translation>В речника няма думи</translation>
    </message>
</context>
<context>
    <name>TScreenSaverDataModule</name>
    <message>
        <source>Waiting for another program to release the dictionary...</source>
        <translation>Изчакване друга програма да освободи речника...</translation>
    </message>
    <message>
        <source>Another program kept the dictionary %1 locked for more than %2 seconds, so nothing was stored. Try again once that program has finished with the dictionary.</source>
        <translation>Друга програма държа речника %1 заключен повече от %2 секунди, затова нищо не е записано. Опитайте отново, когато тази програма приключи с речника.</translation>
    </message>
    <message>
        <source>The file %1 does not exists !</source>
        <translation>Файлът %1 не съществува!</translation>
    </message>
    <message>
        <source>Indexing the words of the dictionary...</source>
        <translation>Индексиране на думите в речника...</translation>
    </message>
    <message>
        <source>Numbering the words of the dictionary 1 to %1...</source>
        <translation>Номериране на думите от 1 до %1...</translation>
    </message>
    <message>
        <source>The words were numbered 1 to %1 anew, in their order: the dictionary&apos;s numbers had gaps, repeats or other values.</source>
        <translation>Думите са номерирани наново от 1 до %1 в реда си: номерата в речника имаха пропуски, повторения или други стойности.</translation>
    </message>
    <message>
        <source>The dictionary %1 can only be read: the file or its folder does not let you write. Words cannot be added, changed or deleted.</source>
        <translation>Речникът %1 е само за четене: файлът или папката му не позволяват запис. Думи не могат да се добавят, променят или изтриват.</translation>
    </message>
    <message>
        <source>the dictionary was changed by another program. Nothing was stored; the words are shown as the file now holds them.</source>
        <translation>речникът е променен от друга програма. Нищо не е записано; думите са показани така, както са във файла сега.</translation>
    </message>
    <message>
        <source>%1 is no longer the dictionary that is open: another program deleted, moved or replaced it. Nothing was stored.</source>
        <translation>%1 вече не е отвореният речник: друга програма го изтри, премести или замени. Нищо не е записано.</translation>
    </message>
    <message>
        <source>The dictionary %1 can only be read: the server does not let you change it. Words cannot be added, changed or deleted.</source>
        <translation>Речникът %1 може само да се чете: сървърът не ви позволява да го променяте. Думи не могат да се добавят, променят или изтриват.</translation>
    </message>
</context>
<context>
    <name>TScreenSaverForm</name>
    <message>
        <source>Lumo Vocabulary Screen Saver</source>
        <translation>Скрийнсейвър Lumo Vocabulary</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Stop LM</source>
        <translation>Спри бележките</translation>
    </message>
    <message>
        <source>Start LM</source>
        <translation>Пусни бележките</translation>
    </message>
</context>
<context>
    <name>ValueStore</name>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 не е папка</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 не може да бъде създадена</translation>
    </message>
    <message>
        <source>%1 backups hold lines the file has lost; move them away</source>
        <translation>резервните копия %1 съдържат редове, които файлът е загубил; преместете ги другаде</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 не може да бъде записан: %2</translation>
    </message>
</context>
<context>
    <name>WordListExchange</name>
    <message>
        <source>... and %1 more left out</source>
        <translation>... и още %1 пропуснати</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Внасяне</translation>
    </message>
    <message>
        <source>The import of %1 was stopped. Nothing was imported.</source>
        <translation>Внасянето на %1 беше спряно. Нищо не е внесено.</translation>
    </message>
    <message>
        <source>Nothing was imported.
%1</source>
        <translation>Нищо не е внесено.
%1</translation>
    </message>
    <message>
        <source>%1 words were imported from %2.

%3</source>
        <translation>Внесени думи от %2: %1.

%3</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Изнасяне</translation>
    </message>
    <message>
        <source>%1 words were exported to %2.</source>
        <translation>Изнесени думи в %2: %1.</translation>
    </message>
    <message>
        <source>Nothing was exported.
%1</source>
        <translation>Нищо не е изнесено.
%1</translation>
    </message>
    <message>
        <source>Word lists (*.tsv *.csv *.kvtml *.apkg *.anki2 *.anki21);;Tab-separated (*.tsv);;CSV (*.csv);;KVTML 2.0 (*.kvtml);;Anki (*.apkg *.anki2 *.anki21);;All files (*)</source>
        <translation>Списъци с думи (*.tsv *.csv *.kvtml *.apkg *.anki2 *.anki21);;С табулации (*.tsv);;CSV (*.csv);;KVTML 2.0 (*.kvtml);;Anki (*.apkg *.anki2 *.anki21);;Всички файлове (*)</translation>
    </message>
    <message>
        <source>Word lists (*.tsv *.csv *.kvtml *.apkg);;Tab-separated (*.tsv);;CSV (*.csv);;KVTML 2.0 (*.kvtml);;Anki (*.apkg);;All files (*)</source>
        <translation>Списъци с думи (*.tsv *.csv *.kvtml *.apkg);;С табулации (*.tsv);;CSV (*.csv);;KVTML 2.0 (*.kvtml);;Anki (*.apkg);;Всички файлове (*)</translation>
    </message>
    <message>
        <source>language %1</source>
        <translation>език %1</translation>
    </message>
</context>
<context>
    <name>lumo-reportview</name>
    <message>
        <source>Usage: lumo-reportview [--transient-for WINDOW]
Shows a report of the Lumo Vocabulary dictionary editor, which the editor writes to
the standard input, over the editor&apos;s window WINDOW (an X11 window id). The editor
starts it; it is not meant to be started by hand.
</source>
        <translation>Употреба: lumo-reportview [--transient-for WINDOW]
Показва справка на редактора на речника на Lumo Vocabulary, която редакторът записва
на стандартния вход, над прозореца на редактора WINDOW (идентификатор на X11 прозорец).
Редакторът я стартира; не е предназначена за ръчно стартиране.
</translation>
    </message>
</context>
<context>
    <name>lumo-vocab</name>
    <message>
        <source>Usage: lumo-vocab create DICT
       lumo-vocab import DICT SOURCE [--with-proper-nouns] [--with-affixes]
                                     [--columns ENGLISH,BULGARIAN]
                                     [--fields ENGLISH,BULGARIAN[,TRANSCRIPTION]]
       lumo-vocab export DICT FILE.tsv|FILE.csv|FILE.kvtml|FILE.apkg
       lumo-vocab show DICT [N]
       lumo-vocab transcribe DICT [--all]
       lumo-vocab copy SOURCE TARGET

DICT, SOURCE and TARGET are dictionary files, or dictionaries on a PostgreSQL server named
by a URI: postgresql://[user@]host[:port]/database, or
postgresql:///database?host=/run/postgresql for the server&apos;s Unix socket. A password is
never part of it: the server&apos;s own ways serve (~/.pgpass, PGPASSWORD, peer).

create   makes a new, empty dictionary DICT (on a server: the table and its index).
import   adds the words of SOURCE to DICT (created when missing), after its last word.
         SOURCE is told by its content, whatever its name:
         - the FreeDict English-Bulgarian dictionary (its .index or .dict.dz, e.g.
           /usr/share/dictd/freedict-eng-bul.index). Names (proper nouns) and word parts
           (prefixes, suffixes) are left out unless --with-proper-nouns or
           --with-affixes asks for them.
         - a tab-separated file (below).
         - a CSV file, UTF-8, separated by commas, semicolons or tabs, fields in quotes
           as spreadsheets write them (with line breaks inside). A first row naming the
           columns English, Transcription, Bulgarian, Level (or Английски, Транскрипция,
           Български, Ниво), in any order, says where each is; without it the columns
           are in that order. An empty level is 0.
         - a KVTML 2.0 file (KWordQuiz, Parley): the English text comes from the language
           whose locale or name is English, the Bulgarian from the Bulgarian one (or the
           next ones in the file); --columns ENGLISH,BULGARIAN names them by id or name.
           The English pronunciation is the transcription, the English grade the level;
           lessons are left out, their words are all imported.
         - an Anki deck (.apkg, or a bare collection.anki2): the first field of each
           note is English, the second Bulgarian, or those --fields names (a third name
           gives the transcription); notes whose fields are named English and
           Bulgarian (and Transcription), as ours are, are read by those names.
           HTML becomes plain text with its line breaks; sounds and pictures are left
           out and counted.
         Words without an English word, repeated or with an English word longer than 30
         characters are left out and listed with their place. All or nothing.
export   writes every word of DICT in the format FILE&apos;s ending names: .csv (UTF-8 with
         a byte order mark, commas, a header row), .kvtml (KVTML 2.0, languages English
         and Bulgarian, the transcription as the English pronunciation, the level as
         the English grade, at most 7), .apkg (an Anki deck &quot;Lumo Vocabulary&quot; with the
         fields English, Transcription, Bulgarian), otherwise tab-separated.
show     prints the number of words in DICT and N random words (3 when not given),
         read the way the screen saver reads them.
copy     copies every word of SOURCE into TARGET, a new file or a server&apos;s new or empty
         dictionary, numbered 1 to N in their order; all or nothing.
transcribe  gives the words of DICT without a transcription (every word with --all) the
         IPA of the espeak-ng speech engine, British voice; all or nothing.

A tab-separated file has the header line English&lt;TAB&gt;Transcription&lt;TAB&gt;Bulgarian&lt;TAB&gt;Level
and one word a line; inside a field \n is a line break, \t a tab, \r a carriage return
and \\ a backslash. The level is a whole number from 0 to 65535.
</source>
        <translation>Употреба: lumo-vocab create DICT
          lumo-vocab import DICT SOURCE [--with-proper-nouns] [--with-affixes]
                                        [--columns ENGLISH,BULGARIAN]
                                        [--fields ENGLISH,BULGARIAN[,TRANSCRIPTION]]
          lumo-vocab export DICT FILE.tsv|FILE.csv|FILE.kvtml|FILE.apkg
          lumo-vocab show DICT [N]
          lumo-vocab transcribe DICT [--all]
          lumo-vocab copy SOURCE TARGET

DICT, SOURCE и TARGET са файлове с речници или речници на сървър PostgreSQL, назовани
с URI: postgresql://[потребител@]хост[:порт]/база, или
postgresql:///база?host=/run/postgresql за Unix сокета на сървъра. Парола никога не е
част от него: служат собствените средства на сървъра (~/.pgpass, PGPASSWORD, peer).

create   създава нов, празен речник DICT (на сървър: таблицата и нейния индекс).
import   добавя думите от SOURCE към DICT (създава го, ако липсва) след последната дума.
         Видът на SOURCE се разпознава по съдържанието, каквото и да е името му:
         - английско-българският речник на FreeDict (неговият .index или .dict.dz, напр.
           /usr/share/dictd/freedict-eng-bul.index). Имената (собствени съществителни) и
           частите на думи (представки, наставки) се пропускат, освен ако не са поискани с
           --with-proper-nouns или --with-affixes.
         - файл с табулации (виж по-долу).
         - CSV файл, UTF-8, разделен със запетаи, точка и запетая или табулации, полета в
           кавички, както ги записват електронните таблици (и с нови редове в тях).
           Първи ред с имената на колоните English, Transcription, Bulgarian, Level (или
           Английски, Транскрипция, Български, Ниво), в произволен ред, показва къде е
           всяка; без него колоните са в този ред. Празното ниво е 0.
         - KVTML 2.0 файл (KWordQuiz, Parley): английският текст е от езика, чийто локал или
           име е английски, българският от българския (или от следващите във файла);
           --columns ENGLISH,BULGARIAN ги посочва по идентификатор или име.
           Английското произношение е транскрипцията, английската оценка е нивото;
           уроците се пропускат, но всичките им думи се внасят.
         - тесте на Anki (.apkg или самостоятелна collection.anki2): първото поле на всяка
           бележка е английският текст, второто българският, или посочените с --fields
           (трето име дава транскрипцията); бележки с полета English и Bulgarian
           (и Transcription), като нашите, се четат по тези имена.
           HTML става обикновен текст със своите нови редове; звуците и картинките се
           пропускат и преброяват.
         Думи без английска дума, повторени или с английска дума, по-дълга от 30 знака, се
         пропускат и се изброяват с мястото си. Всичко или нищо.
export   записва всички думи от DICT във формата, който посочва окончанието на FILE: .csv
         (UTF-8 с маркер за реда на байтовете, запетаи, заглавен ред), .kvtml (KVTML 2.0,
         езици английски и български, транскрипцията като английско произношение, нивото
         като английска оценка, най-много 7), .apkg (тесте на Anki &quot;Lumo Vocabulary&quot; с
         полетата English, Transcription, Bulgarian), иначе с табулации.
show     отпечатва броя на думите в DICT и N случайни думи (3, ако N не е дадено),
         прочетени така, както ги чете скрийнсейвърът.
copy     копира всички думи от SOURCE в TARGET, нов файл или нов или празен речник на
         сървър, номерирани от 1 до N в техния ред; всичко или нищо.
transcribe  дава на думите от DICT без транскрипция (на всички думи с --all) IPA
         транскрипцията от гласовия синтезатор espeak-ng, британски глас; всичко или нищо.

Файлът с табулации има заглавен ред English&lt;TAB&gt;Transcription&lt;TAB&gt;Bulgarian&lt;TAB&gt;Level
и по една дума на ред; в поле \n е нов ред, \t табулация, \r връщане на каретката,
а \\ обратна наклонена черта. Нивото е цяло число от 0 до 65535.
</translation>
    </message>
</context>
<context>
    <name>wordbench</name>
    <message>
        <source>Usage: wordbench [startup]
The Lumo Vocabulary dictionary editor. A second start brings the running one forward.

      startup    start hidden, with the tray icon only
</source>
        <translation>Употреба: wordbench [startup]
Редакторът на речника на Lumo Vocabulary. Второ стартиране извежда отпред вече работещия.

      startup    стартира скрит, само с иконата в системния панел
</translation>
    </message>
</context>
<context>
    <name>wordglow</name>
    <message>
        <source>Usage: wordglow [/s | /p ID | /c]
  or:  wordglow --root | -window-id ID
The Lumo Vocabulary screen saver. The switch may be / or -, the letter in either case.

      /s         full screen, also with no argument; any key or mouse move ends it
      /p ID      a preview inside the X11 window ID (decimal)
      /c         the settings dialog
      --root     inside the window XScreenSaver hands over (XSCREENSAVER_WINDOW),
                 else the root window
      -window-id ID  inside the window ID
</source>
        <translation>Употреба: wordglow [/s | /p ID | /c]
  или:     wordglow --root | -window-id ID
Скрийнсейвърът на Lumo Vocabulary. Ключът започва с / или -, буквата е малка или главна.

      /s         на цял екран (и без аргумент); спира при клавиш или движение на мишката
      /p ID      преглед в X11 прозореца ID (десетично число)
      /c         прозорецът с настройките
      --root     в прозореца, който XScreenSaver предоставя (XSCREENSAVER_WINDOW),
                 иначе в основния прозорец на екрана
      -window-id ID  в прозореца ID
</translation>
    </message>
</context>
</TS>
