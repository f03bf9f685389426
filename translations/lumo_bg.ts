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
        <translation>Информация за последно въведената дума</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Information about entered words</source>
        <translation>Информация за въведените думи</translation>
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
    <name>AnkiPackage</name>
    <message>
        <source>not a readable zip file: %1</source>
        <translation>не е четим zip файл: %1</translation>
    </message>
    <message>
        <source>a deck in the format of newer Anki versions only; export it again in Anki with &quot;Support older Anki versions&quot; checked</source>
        <translation>тесте във формат само за по-новите версии на Anki; изнесете го отново от Anki с отметнато „Support older Anki versions“</translation>
    </message>
    <message>
        <source>a zip file without an Anki collection in it (a spreadsheet? save it as CSV)</source>
        <translation>zip файл без колекция на Anki (електронна таблица? запишете я като CSV)</translation>
    </message>
    <message>
        <source>%1 would unpack to more than %2 MB; refused</source>
        <translation>%1 би се разархивирал до повече от %2 MB; отказано</translation>
    </message>
    <message>
        <source>%1 would unpack to %2 times its packed size, as a zip bomb does; refused</source>
        <translation>%1 би се разархивирал до %2 пъти размера си в архива, както прави zip бомба; отказано</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>не може да се прочете %1: %2</translation>
    </message>
    <message>
        <source>cannot write: %1</source>
        <translation>не може да се запише: %1</translation>
    </message>
    <message>
        <source>%1 is damaged: %2</source>
        <translation>%1 е повреден: %2</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>не може да се прочете: %1</translation>
    </message>
    <message>
        <source>cannot make a temporary folder to read it in</source>
        <translation>не може да се създаде временна папка, в която да се прочете</translation>
    </message>
    <message>
        <source>a collection larger than %1 MB; refused</source>
        <translation>колекция, по-голяма от %1 MB; отказано</translation>
    </message>
    <message>
        <source>cannot copy it to read it</source>
        <translation>не може да се копира, за да се прочете</translation>
    </message>
    <message>
        <source>an SQLite database that is not an Anki collection</source>
        <translation>база данни SQLite, която не е колекция на Anki</translation>
    </message>
    <message>
        <source>note %1: its note type has no field &quot;%2&quot; (it has: %3)</source>
        <translation>бележка %1: типът ѝ няма поле „%2“ (има: %3)</translation>
    </message>
    <message>
        <source>cannot make the deck: %1</source>
        <translation>тестето не може да се създаде: %1</translation>
    </message>
    <message>
        <source>no temporary folder</source>
        <translation>няма временна папка</translation>
    </message>
    <message>
        <source>cannot create the zip file</source>
        <translation>zip файлът не може да се създаде</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 не може да бъде записан: %2</translation>
    </message>
    <message>
        <source>Not a start-up entry name: %1</source>
        <translation>Не е име на запис за автоматично стартиране: %1</translation>
    </message>
    <message>
        <source>The program path is not absolute: %1</source>
        <translation>Пътят до програмата не е абсолютен: %1</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Папката %1 не може да бъде създадена</translation>
    </message>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>%1 не може да бъде изтрит: %2</translation>
    </message>
</context>
<context>
    <name>CsvFormat</name>
    <message>
        <source>a quote opened here is never closed</source>
        <translation>кавичките, отворени тук, не се затварят</translation>
    </message>
    <message>
        <source>not valid UTF-8 text; save the file as UTF-8 (in a spreadsheet: character set &quot;Unicode (UTF-8)&quot;)</source>
        <translation>текстът не е в UTF-8; запишете файла като UTF-8 (в електронна таблица: набор от знаци „Unicode (UTF-8)“)</translation>
    </message>
    <message>
        <source>%1 fields where %2 are expected (English, transcription, Bulgarian, level); is the separator &apos;%3&apos; right?</source>
        <translation>полетата са %1, а се очакват %2 (английски, транскрипция, български, ниво); правилен ли е разделителят „%3“?</translation>
    </message>
    <message>
        <source>tab</source>
        <translation>табулация</translation>
    </message>
    <message>
        <source>control character U+%1 inside a field</source>
        <translation>управляващ знак U+%1 в поле</translation>
    </message>
    <message>
        <source>level &quot;%1&quot; is not a whole number from 0 to %2</source>
        <translation>нивото „%1“ не е цяло число от 0 до %2</translation>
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
    <name>DictionaryImport</name>
    <message>
        <source>cannot write: %1</source>
        <translation>не може да се запише: %1</translation>
    </message>
    <message>
        <source>cannot create: %1</source>
        <translation>не може да се създаде: %1</translation>
    </message>
    <message>
        <source>cannot create a temporary file beside it</source>
        <translation>не може да се създаде временен файл до него</translation>
    </message>
    <message>
        <source>cannot give the new dictionary its name: %1</source>
        <translation>новият речник не може да получи името си: %1</translation>
    </message>
    <message>
        <source>a database without table English, not a Lumo Vocabulary dictionary</source>
        <translation>база данни без таблица English, а не речник на Lumo Vocabulary</translation>
    </message>
    <message>
        <source>no IDs left for more words after ID %1</source>
        <translation>няма свободни ID за още думи след ID %1</translation>
    </message>
    <message>
        <source>cannot add &quot;%1&quot;: %2</source>
        <translation>думата „%1“ не може да се добави: %2</translation>
    </message>
    <message>
        <source>cannot switch the new file to its log mode</source>
        <translation>новият файл не може да премине в режима си с журнал</translation>
    </message>
    <message>
        <source>imported: %1
skipped proper nouns: %2
skipped affixes: %3
skipped too long: %4
cut transcriptions: %5
cut translations: %6
</source>
        <translation>внесени: %1
пропуснати собствени имена: %2
пропуснати представки и наставки: %3
пропуснати твърде дълги: %4
съкратени транскрипции: %5
съкратени преводи: %6
</translation>
    </message>
    <message>
        <source>skipped without an English word</source>
        <translation>пропуснати без английска дума</translation>
    </message>
    <message>
        <source>skipped repeated</source>
        <translation>пропуснати повторени</translation>
    </message>
    <message>
        <source>left out sounds and pictures</source>
        <translation>пропуснати звуци и картинки</translation>
    </message>
    <message>
        <source>no such dictionary</source>
        <translation>няма такъв речник</translation>
    </message>
    <message>
        <source>already exists</source>
        <translation>вече съществува</translation>
    </message>
    <message>
        <source>%1 has the level &quot;%2&quot;, which is not a whole number from 0 to %3 and would not be read back; nothing was exported</source>
        <translation>%1 има ниво „%2“, което не е цяло число от 0 до %3 и не би се прочело обратно; нищо не е изнесено</translation>
    </message>
    <message>
        <source>is the dictionary itself; choose another file</source>
        <translation>това е самият речник; изберете друг файл</translation>
    </message>
    <message>
        <source>is a file the dictionary keeps beside it (its log or journal); choose another file</source>
        <translation>това е файл, който речникът държи до себе си (журнал); изберете друг файл</translation>
    </message>
    <message>
        <source>the word %1 (ID %2)</source>
        <translation>думата %1 (ID %2)</translation>
    </message>
    <message>
        <source>%1 holds a control character that an import would refuse; nothing was exported</source>
        <translation>%1 съдържа управляващ знак, който внасянето би отказало; нищо не е изнесено</translation>
    </message>
    <message>
        <source>already holds words; copy only into a new or empty dictionary</source>
        <translation>вече съдържа думи; копирайте само в нов или празен речник</translation>
    </message>
</context>
<context>
    <name>DictionaryTranscribe</name>
    <message>
        <source>table English has columns named rowid, _rowid_ and oid, so its rows cannot be told apart</source>
        <translation>таблицата English има колони с имена rowid, _rowid_ и oid, затова редовете ѝ не могат да се различат</translation>
    </message>
    <message>
        <source>cannot transcribe &quot;%1&quot;: %2</source>
        <translation>„%1“ не може да се транскрибира: %2</translation>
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
    <name>EditorEntry</name>
    <message>
        <source>A later start cannot bring this editor forward: cannot listen at %1: %2</source>
        <translation>По-късно стартиране няма да може да изведе този редактор отпред: не може да се слуша на %1: %2</translation>
    </message>
    <message>
        <source>Another editor is running but did not answer within %1 s at %2; it was not brought forward.</source>
        <translation>Друг редактор работи, но не отговори в рамките на %1 с на %2; не беше изведен отпред.</translation>
    </message>
</context>
<context>
    <name>FreeDictReader</name>
    <message>
        <source>no such file</source>
        <translation>няма такъв файл</translation>
    </message>
    <message>
        <source>no such file (it belongs beside %1)</source>
        <translation>няма такъв файл (мястото му е до %1)</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>не може да се прочете: %1</translation>
    </message>
    <message>
        <source>not a gzip (dictzip) file</source>
        <translation>не е gzip (dictzip) файл</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>твърде голям</translation>
    </message>
    <message>
        <source>cannot start decompressing</source>
        <translation>разархивирането не може да започне</translation>
    </message>
    <message>
        <source>decompresses to more than a dictionary can hold</source>
        <translation>разархивиран е по-голям, отколкото речник може да побере</translation>
    </message>
    <message>
        <source>the compressed data ends too early (a truncated file?)</source>
        <translation>компресираните данни свършват преждевременно (отрязан файл?)</translation>
    </message>
    <message>
        <source>damaged compressed data (%1)</source>
        <translation>повредени компресирани данни (%1)</translation>
    </message>
    <message>
        <source>expected a headword, an offset and a length separated by tabs, found %1 field(s); is this a dictd .index file?</source>
        <translation>очакват се заглавна дума, отместване и дължина, разделени с табулации, а полетата са %1; това .index файл на dictd ли е?</translation>
    </message>
    <message>
        <source>the headword is not valid UTF-8</source>
        <translation>заглавната дума не е в UTF-8</translation>
    </message>
    <message>
        <source>offset &quot;%1&quot; is not a dictd base64 number</source>
        <translation>отместването „%1“ не е число в base64 на dictd</translation>
    </message>
    <message>
        <source>length &quot;%1&quot; is not a dictd base64 number</source>
        <translation>дължината „%1“ не е число в base64 на dictd</translation>
    </message>
    <message>
        <source>holds no dictionary entries</source>
        <translation>не съдържа речникови статии</translation>
    </message>
    <message>
        <source>entry %1 at offset %2 with length %3 lies outside %4 (%5 bytes)</source>
        <translation>статията %1 с отместване %2 и дължина %3 е извън %4 (%5 байта)</translation>
    </message>
    <message>
        <source>the text of entry %1 is not valid UTF-8</source>
        <translation>текстът на статията %1 не е в UTF-8</translation>
    </message>
    <message>
        <source>entry %1 has no headword</source>
        <translation>статията %1 няма заглавна дума</translation>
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
    <name>KvtmlFormat</name>
    <message>
        <source>none</source>
        <translation>няма</translation>
    </message>
    <message>
        <source>not a KVTML document: it has no elements</source>
        <translation>не е документ KVTML: няма елементи</translation>
    </message>
    <message>
        <source>not a KVTML document: its root element is &lt;%1&gt;</source>
        <translation>не е документ KVTML: коренният му елемент е &lt;%1&gt;</translation>
    </message>
    <message>
        <source>KVTML version &quot;%1&quot;; only version 2.0 is read</source>
        <translation>KVTML версия „%1“; чете се само версия 2.0</translation>
    </message>
    <message>
        <source>the document ends before it is complete</source>
        <translation>документът свършва, преди да е завършен</translation>
    </message>
    <message>
        <source>the document declares entities, which are not read (they could expand beyond any size or name files outside it)</source>
        <translation>документът обявява XML единици (entities), които не се четат (те могат да нарастват без граница или да сочат файлове извън него)</translation>
    </message>
    <message>
        <source>the entity &amp;%1; is not one of XML&apos;s own</source>
        <translation>единицата &amp;%1; не е от вградените в XML</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>няма такъв файл</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>не може да се прочете: %1</translation>
    </message>
    <message>
        <source>no language &quot;%1&quot;; the file has: %2</source>
        <translation>няма език „%1“; във файла има: %2</translation>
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
    <name>LumoGraphics</name>
    <message>
        <source>the picture claims %1 x %2 pixels, more than the %3 million a background may have</source>
        <translation>картинката е с %1 x %2 пиксела, повече от %3 милиона, колкото може да има фонът</translation>
    </message>
    <message>
        <source>Not enough memory for the decoded picture</source>
        <translation>Няма достатъчно памет за декодираната картинка</translation>
    </message>
    <message>
        <source>it is a folder, not a picture file</source>
        <translation>това е папка, а не файл с картинка</translation>
    </message>
    <message>
        <source>the file ends before its last row of pixels</source>
        <translation>файлът свършва преди последния си ред пиксели</translation>
    </message>
    <message>
        <source>the file is larger than %1 MB</source>
        <translation>файлът е по-голям от %1 MB</translation>
    </message>
    <message>
        <source>Cannot load the picture &quot;%1&quot;: %2</source>
        <translation>Картинката „%1“ не може да бъде заредена: %2</translation>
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
        <translation>За програмата</translation>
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
    <message>
        <source>Lumo Vocabulary by %1</source>
        <translation>Lumo Vocabulary от %1</translation>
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
    <name>RegularFile</name>
    <message>
        <source>not a regular file</source>
        <translation>не е обикновен файл</translation>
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
    <message>
        <source>This page is still being built.</source>
        <translation>Тази страница още се създава.</translation>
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
    <message>
        <source>The listing cannot be saved: it ended before it was complete.</source>
        <translation>Списъкът не може да бъде записан: той прекъсна, преди да бъде завършен.</translation>
    </message>
    <message>
        <source>The listing is still being built. It can be saved once it is complete.</source>
        <translation>Списъкът още се създава. Той може да бъде записан, след като бъде завършен.</translation>
    </message>
    <message>
        <source>The listing ended early, after %1 words: the editor stopped sending it.</source>
        <translation>Списъкът прекъсна след %1 думи: редакторът спря да го изпраща.</translation>
    </message>
    <message>
        <source>Building the listing: %1 words so far...</source>
        <translation>Създаване на списъка: %1 думи досега...</translation>
    </message>
    <message>
        <source>The listing was stopped after %1 words.</source>
        <translation>Списъкът беше спрян след %1 думи.</translation>
    </message>
    <message>
        <source>Listing not complete</source>
        <translation>Списъкът не е завършен</translation>
    </message>
</context>
<context>
    <name>SaverEntry</name>
    <message>
        <source>Lumo Vocabulary Screen Saver</source>
        <translation>Скрийнсейвър Lumo Vocabulary</translation>
    </message>
    <message>
        <source>there is no window %1 (0x%2) to show the saver in</source>
        <translation>няма прозорец %1 (0x%2), в който да се покаже скрийнсейвърът</translation>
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
    <name>SourceFormat</name>
    <message>
        <source>note</source>
        <translation>бележка</translation>
    </message>
    <message>
        <source>line</source>
        <translation>ред</translation>
    </message>
    <message>
        <source>entry</source>
        <translation>запис</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>няма такъв файл</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>не може да се прочете: %1</translation>
    </message>
    <message>
        <source>%1, not a word list this program reads (CSV, tab-separated, KVTML, an Anki deck, or the FreeDict dictionary)</source>
        <translation>%1, а не списък с думи, който програмата чете (CSV, с табулации, KVTML, тесте на Anki или речникът FreeDict)</translation>
    </message>
    <message>
        <source>a gzip file (name a FreeDict dictionary by its .index file)</source>
        <translation>gzip файл (речник FreeDict се посочва с файла му .index)</translation>
    </message>
    <message>
        <source>neither UTF-8 text nor a file of a known kind</source>
        <translation>нито текст в UTF-8, нито файл от познат вид</translation>
    </message>
    <message>
        <source>no comma, semicolon or tab between the columns of the first line; a word list has the columns English, transcription, Bulgarian, level</source>
        <translation>на първия ред няма запетая, точка и запетая или табулация между колоните; списъкът с думи има колоните английски, транскрипция, български, ниво</translation>
    </message>
    <message>
        <source>skipped: no English word</source>
        <translation>пропусната: няма английска дума</translation>
    </message>
    <message>
        <source>skipped: &quot;%1&quot; is the same word as at %2 %3</source>
        <translation>пропусната: „%1“ е същата дума като при %2 %3</translation>
    </message>
    <message>
        <source>skipped: &quot;%1&quot; has %2 characters, more than the %3 an English word may have</source>
        <translation>пропусната: „%1“ има %2 знака, повече от допустимите %3 за английска дума</translation>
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
        <source>Connected to the dictionary %1 again.</source>
        <translation>Отново има връзка с речника %1.</translation>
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
    <message>
        <source>The connection to the server of the dictionary %1 was lost while the change was being stored, so whether it was stored cannot be told. Look at the word again once the server is back.</source>
        <translation>Връзката със сървъра на речника %1 прекъсна, докато промяната се записваше, затова не може да се каже дали е записана. Погледнете думата отново, щом сървърът се върне.</translation>
    </message>
    <message>
        <source>The server of the dictionary %1 cannot be reached, so nothing was stored. The editor connects to it again by itself as soon as the server is back.</source>
        <translation>Сървърът на речника %1 е недостъпен, затова нищо не е записано. Редакторът ще се свърже отново с него сам, щом сървърът се върне.</translation>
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
    <name>TsvFormat</name>
    <message>
        <source>an SQLite database</source>
        <translation>база данни SQLite</translation>
    </message>
    <message>
        <source>a gzip file</source>
        <translation>gzip файл</translation>
    </message>
    <message>
        <source>a zip file (a spreadsheet?)</source>
        <translation>zip файл (електронна таблица?)</translation>
    </message>
    <message>
        <source>control character %1 inside the field; a line break is written \n</source>
        <translation>управляващ знак %1 в полето; новият ред се пише \n</translation>
    </message>
    <message>
        <source>a backslash ends the field; write \\ for a backslash</source>
        <translation>полето завършва с обратна наклонена черта; пишете \\ за обратна наклонена черта</translation>
    </message>
    <message>
        <source>unknown escape \%1; only \n, \t, \r and \\ are allowed (write \\ for a backslash)</source>
        <translation>непознато означение \%1; позволени са само \n, \t, \r и \\ (пишете \\ за обратна наклонена черта)</translation>
    </message>
    <message>
        <source>expected %1 tab-separated fields (English, transcription, Bulgarian, level), found %2</source>
        <translation>очакват се %1 полета, разделени с табулации (английски, транскрипция, български, ниво), а са %2</translation>
    </message>
    <message>
        <source>%1 field: %2</source>
        <translation>полето „%1“: %2</translation>
    </message>
    <message>
        <source>level &quot;%1&quot; is not a whole number from 0 to %2</source>
        <translation>нивото „%1“ не е цяло число от 0 до %2</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>няма такъв файл</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>не може да се прочете: %1</translation>
    </message>
    <message>
        <source>%1, not a tab-separated word list (English, transcription, Bulgarian, level)</source>
        <translation>%1, а не списък с думи, разделени с табулации (английски, транскрипция, български, ниво)</translation>
    </message>
    <message>
        <source>the line is longer than %1 bytes, far more than a word and its translation take</source>
        <translation>редът е по-дълъг от %1 байта, много повече, отколкото заемат дума и преводът ѝ</translation>
    </message>
    <message>
        <source>not valid UTF-8 text</source>
        <translation>текстът не е в UTF-8</translation>
    </message>
    <message>
        <source>English</source>
        <translation>английски</translation>
    </message>
    <message>
        <source>transcription</source>
        <translation>транскрипция</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>български</translation>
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
        <translation>%1 не може да се запише: %2</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>не е обикновен файл</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot; to %2: a line break or NUL cannot be stored there</source>
        <translation>„%1“ не може да се запише в %2: там не може да има нов ред или NUL</translation>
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
    <name>lumo-frames</name>
    <message>
        <source>cannot write %1</source>
        <translation>%1 не може да се запише</translation>
    </message>
    <message>
        <source>Usage: lumo-frames DICT OUTDIR [--picture FILE] [--size WxH] [--preview]
Renders every kind of screen saver frame, with words from DICT, to PNG files in OUTDIR,
starting from the saved saver settings (which it never changes).

      --picture FILE  the background picture (.bmp, .jpg, .jpeg)
      --size WxH      the frame size (1024x768 when not given)
      --preview       the small preview layout
</source>
        <translation>Употреба: lumo-frames DICT OUTDIR [--picture FILE] [--size WxH] [--preview]
Изобразява всеки вид кадър на скрийнсейвъра с думи от DICT в PNG файлове в OUTDIR,
като започва от запазените настройки на скрийнсейвъра (които никога не променя).

      --picture FILE  фоновата картинка (.bmp, .jpg, .jpeg)
      --size WxH      размерът на кадъра (1024x768, ако не е даден)
      --preview       малкият изглед за преглед
</translation>
    </message>
    <message>
        <source>cannot make %1</source>
        <translation>%1 не може да се създаде</translation>
    </message>
    <message>
        <source>wrote %1 frames to %2</source>
        <translation>записани кадри в %2: %1</translation>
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
    <message>
        <source>The standard input cannot be read.</source>
        <translation>Стандартният вход не може да бъде прочетен.</translation>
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
         като английска оценка, най-много 7), .apkg (тесте на Anki „Lumo Vocabulary“ с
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
    <message>
        <source>%1: %2 words
</source>
        <translation>%1: %2 думи
</translation>
    </message>
    <message>
        <source>transcribing: %1%
</source>
        <translation>транскрибиране: %1%
</translation>
    </message>
    <message>
        <source>transcribed: %1
without a transcription: %2
cut transcriptions: %3
</source>
        <translation>транскрибирани: %1
без транскрипция: %2
съкратени транскрипции: %3
</translation>
    </message>
    <message>
        <source>%1: %2 Nothing was changed.
</source>
        <translation>%1: %2 Нищо не е променено.
</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не е дадена команда</translation>
    </message>
    <message>
        <source>--columns takes two names: ENGLISH,BULGARIAN</source>
        <translation>--columns приема две имена: ENGLISH,BULGARIAN</translation>
    </message>
    <message>
        <source>--fields takes two or three names: ENGLISH,BULGARIAN[,TRANSCRIPTION]</source>
        <translation>--fields приема две или три имена: ENGLISH,BULGARIAN[,TRANSCRIPTION]</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>непозната опция %1</translation>
    </message>
    <message>
        <source>a file name is empty; name the dictionary or file to use</source>
        <translation>празно име на файл; посочете речника или файла</translation>
    </message>
    <message>
        <source>create takes one dictionary</source>
        <translation>create приема един речник</translation>
    </message>
    <message>
        <source>created %1
</source>
        <translation>създаден е %1
</translation>
    </message>
    <message>
        <source>import takes a dictionary and a source</source>
        <translation>import приема речник и източник</translation>
    </message>
    <message>
        <source>importing: %1%
</source>
        <translation>внасяне: %1%
</translation>
    </message>
    <message>
        <source>show takes a dictionary and a number of words</source>
        <translation>show приема речник и брой думи</translation>
    </message>
    <message>
        <source>export takes a dictionary and a file to write</source>
        <translation>export приема речник и файл за запис</translation>
    </message>
    <message>
        <source>exported: %1
</source>
        <translation>изнесени: %1
</translation>
    </message>
    <message>
        <source>transcribe takes one dictionary</source>
        <translation>transcribe приема един речник</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>непозната команда %1</translation>
    </message>
    <message>
        <source>copy takes a source and a target dictionary</source>
        <translation>copy приема речник източник и речник цел</translation>
    </message>
    <message>
        <source>copied: %1 words from %2 to %3
</source>
        <translation>копирани: %1 думи от %2 в %3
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
