<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>zlv::OutcomeWording</name>
    <message>
        <source>Port %1 was not found: the system has no such device.</source>
        <translation>Порт %1 не найден: такого устройства в системе нет.</translation>
    </message>
    <message>
        <source>Port %1: no permission to open it (%2). It is an instrument converter: the udev rule of the analyser&apos;s package opens it to the user at the computer; install the package.</source>
        <translation>Порт %1: нет прав на его открытие (%2). Это преобразователь прибора: правило udev из пакета анализатора открывает его пользователю за компьютером; установите пакет.</translation>
    </message>
    <message>
        <source>Port %1: no permission to open it (%2). The device belongs to root: only an administrator can give access to it.</source>
        <translation>Порт %1: нет прав на его открытие (%2). Устройство принадлежит root: доступ к нему может дать только администратор.</translation>
    </message>
    <message>
        <source>Port %1: no permission to open it (%2). The device belongs to the group %3: join it and log in again.</source>
        <translation>Порт %1: нет прав на его открытие (%2). Устройство принадлежит группе %3: вступите в неё и войдите в систему заново.</translation>
    </message>
    <message>
        <source>Port %1 is held by its lock file %2, which is %3, not a regular file: no program leaves such a lock, and it is not waited on. If no program uses the port, an administrator can remove the file.</source>
        <translation>Порт %1 удерживается его файлом блокировки %2, но это %3, а не обычный файл: такую блокировку программы не оставляют, и её не ждут. Если порт не занят ни одной программой, администратор может удалить этот файл.</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>канал FIFO</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>устройство</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>символическая ссылка</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program (process %2); close it there and press again.</source>
        <translation>Порт %1 занят другой программой (процесс %2); закройте его там и нажмите ещё раз.</translation>
    </message>
    <message>
        <source>Port %1 is in use by another program; close it there and press again.</source>
        <translation>Порт %1 занят другой программой; закройте его там и нажмите ещё раз.</translation>
    </message>
    <message>
        <source>Port %1 could not be opened: %2.</source>
        <translation>Порт %1 не удалось открыть: %2.</translation>
    </message>
    <message>
        <source>FTDI converter, serial number %1</source>
        <translation>преобразователь FTDI, серийный номер %1</translation>
    </message>
    <message>
        <source>instrument on port %1</source>
        <translation>прибор на порту %1</translation>
    </message>
    <message>
        <source>HID device %1</source>
        <translation>устройство HID %1</translation>
    </message>
    <message>
        <source>Identification: nothing found.</source>
        <translation>Идентификация: ничего не найдено.</translation>
    </message>
    <message>
        <source>Identification: %1, model %2, version %3, identifier %4.</source>
        <translation>Идентификация: %1, модель %2, версия ПО %3, идентификатор ПО %4.</translation>
    </message>
</context>
<context>
    <name>zlv::LogWindowChannel</name>
    <message>
        <source>%1 could not be made (%2)</source>
        <translation>%1 не удалось создать (%2)</translation>
    </message>
    <message>
        <source>%1 could not be looked at (%2)</source>
        <translation>%1 не удалось проверить (%2)</translation>
    </message>
    <message>
        <source>%1 is a symbolic link</source>
        <translation>%1 — символическая ссылка</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 — не папка</translation>
    </message>
    <message>
        <source>%1 belongs to another user (uid %2)</source>
        <translation>%1 принадлежит другому пользователю (uid %2)</translation>
    </message>
    <message>
        <source>%1 is open to other users (mode %2, not 0700)</source>
        <translation>%1 открыта другим пользователям (права %2, а не 0700)</translation>
    </message>
    <message>
        <source>%1 is answered by a program of another user</source>
        <translation>на %1 отвечает программа другого пользователя</translation>
    </message>
</context>
<context>
    <name>zlv::LogWindowServer</name>
    <message>
        <source>%1 could not be listened on (%2)</source>
        <translation>на %1 не удалось ожидать подключений (%2)</translation>
    </message>
    <message>
        <source>The command &quot;zlv-analyser --show-log&quot; cannot reach this window: %1.</source>
        <translation>Команда «zlv-analyser --show-log» не сможет обратиться к этому окну: %1.</translation>
    </message>
</context>
<context>
    <name>zlv::WindowSession</name>
    <message>
        <source>Ctrl+Alt+R opens this window only while the main window has the focus: this display has no system-wide keys. A desktop shortcut can run &quot;zlv-analyser --show-log&quot; instead.</source>
        <translation>Ctrl+Alt+R открывает это окно, только пока главное окно в фокусе: у этого дисплея нет общесистемных сочетаний клавиш. Вместо этого сочетание клавиш рабочего стола может запускать «zlv-analyser --show-log».</translation>
    </message>
    <message>
        <source>Ctrl+Alt+R opens this window only while the main window has the focus: this Wayland desktop offers no global shortcuts portal. Bind Ctrl+Alt+R to the command &quot;zlv-analyser --show-log&quot; in the desktop&apos;s keyboard settings.</source>
        <translation>Ctrl+Alt+R открывает это окно, только пока главное окно в фокусе: этот рабочий стол Wayland не предоставляет портал глобальных сочетаний клавиш. Назначьте Ctrl+Alt+R команде «zlv-analyser --show-log» в настройках клавиатуры рабочего стола.</translation>
    </message>
    <message>
        <source>Ctrl+Alt+R opens this window only while the main window has the focus: the desktop refused the global shortcut or did not answer. Allow it in the desktop&apos;s settings and start the analyser again, or bind Ctrl+Alt+R to the command &quot;zlv-analyser --show-log&quot;.</source>
        <translation>Ctrl+Alt+R открывает это окно, только пока главное окно в фокусе: рабочий стол отказал в глобальном сочетании клавиш или не ответил. Разрешите его в настройках рабочего стола и запустите анализатор заново или назначьте Ctrl+Alt+R команде «zlv-analyser --show-log».</translation>
    </message>
    <message>
        <source>Port name %1 is too short</source>
        <translation>Имя порта %1 слишком короткое</translation>
    </message>
    <message>
        <source>Port name %1 names no port: choose one from the list.</source>
        <translation>Имя порта %1 не обозначает ни одного порта: выберите порт из списка.</translation>
    </message>
    <message>
        <source>%1 is not a valid integer value</source>
        <translation>%1 — недопустимое целое значение</translation>
    </message>
    <message>
        <source>Port %1 is busy, most likely because another analyser is running. This window will not receive network reports.</source>
        <translation>Порт %1 занят: скорее всего, уже запущен другой анализатор. Это окно не будет получать сетевые отчёты.</translation>
    </message>
    <message>
        <source>Cannot listen on TCP port %1 (%2). This window will not receive network reports.</source>
        <translation>Не удалось принимать соединения на TCP-порту %1 (%2). Это окно не будет получать сетевые отчёты.</translation>
    </message>
</context>
<context>
    <name>zlv::TFMain</name>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Show the log window</source>
        <translation>Показать окно журнала</translation>
    </message>
    <message>
        <source>Show the networked instruments window</source>
        <translation>Показать окно сетевых приборов</translation>
    </message>
    <message>
        <source>Alt+Enter: taken, does nothing</source>
        <translation>Alt+Enter: занято, ничего не делает</translation>
    </message>
    <message>
        <source>Bench</source>
        <translation>Стенд</translation>
    </message>
    <message>
        <source>Show the bench window</source>
        <translation>Показать окно «Стенд»</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Show the journal of identifications</source>
        <translation>Показать журнал идентификаций</translation>
    </message>
</context>
<context>
    <name>zlv::LogLinesView</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>zlv::ReportFailureWording</name>
    <message>
        <source>field %1 (%2) &quot;%3&quot;: %4</source>
        <translation>поле %1 (%2) «%3»: %4</translation>
    </message>
    <message>
        <source>year</source>
        <translation>год</translation>
    </message>
    <message>
        <source>month</source>
        <translation>месяц</translation>
    </message>
    <message>
        <source>day</source>
        <translation>день</translation>
    </message>
    <message>
        <source>hour</source>
        <translation>час</translation>
    </message>
    <message>
        <source>minute</source>
        <translation>минута</translation>
    </message>
    <message>
        <source>second</source>
        <translation>секунда</translation>
    </message>
    <message>
        <source>not an integer (the %1)</source>
        <translation>не целое число (%1)</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>пусто</translation>
    </message>
    <message>
        <source>not a decimal number</source>
        <translation>не десятичное число</translation>
    </message>
    <message>
        <source>not an integer</source>
        <translation>не целое число</translation>
    </message>
    <message>
        <source>not a 32-bit integer</source>
        <translation>не 32-битное целое число</translation>
    </message>
</context>
<context>
    <name>zlv::TFTest</name>
    <message>
        <source>Save As…</source>
        <translation>Сохранить как…</translation>
    </message>
    <message>
        <source>Save the log</source>
        <translation>Сохранить журнал</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Текстовые файлы (*.txt);;Все файлы (*)</translation>
    </message>
    <message>
        <source>The log could not be saved to %1: %2.</source>
        <translation>Журнал не удалось сохранить в %1: %2.</translation>
    </message>
    <message>
        <source>Log saved %1 by %2</source>
        <translation>Журнал сохранён %1 программой %2</translation>
    </message>
    <message numerus="yes">
        <source> … [%n more byte(s) not shown]</source>
        <translation>
            <numerusform> … [не показано байт: %n]</numerusform>
            <numerusform> … [не показано байт: %n]</numerusform>
            <numerusform> … [не показано байт: %n]</numerusform>
        </translation>
    </message>
    <message>
        <source>The report queue was full: %1 line(s) of %2 byte(s) dropped, oldest non-reports first</source>
        <translation>Очередь отчётов переполнилась: отброшено строк: %1, байт: %2 (первыми уходят самые старые строки, не являющиеся отчётами)</translation>
    </message>
    <message>
        <source>Report from %1 not shown: %2</source>
        <translation>Отчёт от %1 не показан: %2</translation>
    </message>
    <message numerus="yes">
        <source>… %n line(s) arrived faster than they can be shown and were skipped here</source>
        <translation>
            <numerusform>… пропущено строк: %n (приходили быстрее, чем их можно показать)</numerusform>
            <numerusform>… пропущено строк: %n (приходили быстрее, чем их можно показать)</numerusform>
            <numerusform>… пропущено строк: %n (приходили быстрее, чем их можно показать)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zlv::InstrumentTableModel</name>
    <message>
        <source>Sender</source>
        <translation>Отправитель</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель прибора</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Номер версии ПО</translation>
    </message>
    <message>
        <source>Firmware identifier</source>
        <translation>Цифровой идентификатор ПО</translation>
    </message>
    <message>
        <source>Instrument number</source>
        <translation>Номер прибора</translation>
    </message>
    <message>
        <source>Last report</source>
        <translation>Последний отчёт</translation>
    </message>
    <message>
        <source>Shown</source>
        <translation>Показано</translation>
    </message>
    <message>
        <source>Not shown</source>
        <translation>Не показано</translation>
    </message>
    <message>
        <source>Last failure</source>
        <translation>Последняя ошибка</translation>
    </message>
</context>
<context>
    <name>zlv::TFNetwork</name>
    <message>
        <source>Network instruments</source>
        <translation>Сетевые приборы</translation>
    </message>
</context>
<context>
    <name>zlv::BenchWording</name>
    <message>
        <source>found</source>
        <translation>найден</translation>
    </message>
    <message>
        <source>in use by another program</source>
        <translation>занят другой программой</translation>
    </message>
    <message>
        <source>no access</source>
        <translation>нет доступа</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>не найден</translation>
    </message>
    <message>
        <source>probing</source>
        <translation>идёт опрос</translation>
    </message>
    <message>
        <source>FTDI converter: %1</source>
        <translation>преобразователь FTDI: %1</translation>
    </message>
    <message>
        <source>HID instrument</source>
        <translation>прибор HID</translation>
    </message>
    <message>
        <source>no answer to the presence probe</source>
        <translation>нет ответа на опрос присутствия</translation>
    </message>
    <message>
        <source>its serial number could not be read</source>
        <translation>его серийный номер не читается</translation>
    </message>
    <message>
        <source>it answered the presence probe, then not the read of its number</source>
        <translation>ответил на опрос присутствия, но не на чтение своего номера</translation>
    </message>
    <message>
        <source>the device went away during the probe</source>
        <translation>устройство отключилось во время опроса</translation>
    </message>
    <message>
        <source>the system has no such port</source>
        <translation>в системе нет такого порта</translation>
    </message>
    <message>
        <source>not a converter of the instruments</source>
        <translation>это не преобразователь приборов</translation>
    </message>
    <message>
        <source>the device is no longer there</source>
        <translation>устройства больше нет</translation>
    </message>
</context>
<context>
    <name>zlv::BenchTableModel</name>
    <message>
        <source>Port or device</source>
        <translation>Порт или устройство</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель прибора</translation>
    </message>
    <message>
        <source>Instrument number</source>
        <translation>Номер прибора</translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation>Номер версии ПО</translation>
    </message>
    <message>
        <source>Firmware identifier</source>
        <translation>Цифровой идентификатор ПО</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Когда</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Состояние</translation>
    </message>
</context>
<context>
    <name>zlv::TFBench</name>
    <message>
        <source>Identify all</source>
        <translation>Опросить все</translation>
    </message>
    <message>
        <source>Identify the row</source>
        <translation>Опросить строку</translation>
    </message>
    <message>
        <source>Identify on connection</source>
        <translation>Опрашивать при подключении</translation>
    </message>
    <message>
        <source>Bench</source>
        <translation>Стенд</translation>
    </message>
</context>
<context>
    <name>zlv::FamilyTextsDialog</name>
    <message>
        <source>Record texts</source>
        <translation>Тексты протокола</translation>
    </message>
    <message>
        <source>The software&apos;s identification name and the algorithm of its digital identifier, as the instrument type&apos;s description gives them. Each record of the family&apos;s instruments shows them; a blank field stays blank in the record.</source>
        <translation>Идентификационное наименование ПО и алгоритм вычисления его цифрового идентификатора, как их приводит описание типа средства измерений. Они входят в каждый протокол приборов этого семейства; пустое поле остаётся пустым и в протоколе.</translation>
    </message>
    <message>
        <source>Identification name:</source>
        <translation>Идентификационное наименование ПО:</translation>
    </message>
    <message>
        <source>Identifier algorithm:</source>
        <translation>Алгоритм вычисления идентификатора:</translation>
    </message>
</context>
<context>
    <name>zlv::RecordFile</name>
    <message>
        <source>Entry %1 is a note: a record is made of an identification</source>
        <translation>Запись %1 — примечание: протокол составляется по записи об идентификации</translation>
    </message>
    <message>
        <source>The record %1 is written, but no program to show it was found</source>
        <translation>Протокол %1 записан, но программа для его просмотра не найдена</translation>
    </message>
    <message>
        <source>record-%1.pdf</source>
        <translation>протокол-%1.pdf</translation>
    </message>
    <message>
        <source>Save the record</source>
        <translation>Сохранить протокол</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>zlv::RecordPdf</name>
    <message>
        <source>the record %1 could not be written: %2</source>
        <translation>протокол %1 не записан: %2</translation>
    </message>
</context>
<context>
    <name>zlv::JournalRecorder</name>
    <message>
        <source>Not recorded in the journal, and later failures are not said again: %1</source>
        <translation>Не записано в журнал; следующие сбои записи не сообщаются: %1</translation>
    </message>
</context>
<context>
    <name>zlv::JournalTableModel</name>
    <message>
        <source>serial port</source>
        <translation>COM-порт</translation>
    </message>
    <message>
        <source>network</source>
        <translation>сеть</translation>
    </message>
    <message>
        <source>note</source>
        <translation>заметка</translation>
    </message>
    <message>
        <source>on entry %1: %2</source>
        <translation>к записи %1: %2</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Источник</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Software version</source>
        <translation>Версия ПО</translation>
    </message>
    <message>
        <source>Software identifier</source>
        <translation>Идентификатор ПО</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>Port or address</source>
        <translation>Порт или адрес</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Оператор</translation>
    </message>
</context>
<context>
    <name>zlv::JournalCsvFile</name>
    <message>
        <source>The entries could not be exported to %1: %2.</source>
        <translation>Записи не удалось экспортировать в %1: %2.</translation>
    </message>
</context>
<context>
    <name>zlv::TFJournal</name>
    <message>
        <source>Export CSV…</source>
        <translation>Экспорт CSV…</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>&amp;Number starts with:</source>
        <translation>&amp;Номер начинается с:</translation>
    </message>
    <message>
        <source>&amp;Model contains:</source>
        <translation>&amp;Модель содержит:</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;С:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;По:</translation>
    </message>
    <message>
        <source>O&amp;perator:</source>
        <translation>&amp;Оператор:</translation>
    </message>
    <message>
        <source>Export the selected entries</source>
        <translation>Экспорт выбранных записей</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Файлы CSV (*.csv);;Все файлы (*)</translation>
    </message>
    <message>
        <source>Record…</source>
        <translation>Протокол…</translation>
    </message>
    <message>
        <source>Record texts…</source>
        <translation>Тексты протокола…</translation>
    </message>
    <message>
        <source>The selected identification&apos;s software record as a PDF</source>
        <translation>Протокол идентификации ПО по выбранной записи, в PDF</translation>
    </message>
    <message>
        <source>The software&apos;s identification name and identifier algorithm of each family</source>
        <translation>Идентификационное наименование ПО и алгоритм вычисления идентификатора для каждого семейства</translation>
    </message>
</context>
<context>
    <name>zlv::AboutWindow</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>could not be read: %1</source>
        <translation>не удалось прочитать: %1</translation>
    </message>
    <message>
        <source>Build date: %1</source>
        <translation>Дата сборки: %1</translation>
    </message>
    <message>
        <source>Executable: %1</source>
        <translation>Исполняемый файл: %1</translation>
    </message>
    <message>
        <source>SHA-256 of the executable: %1</source>
        <translation>SHA-256 исполняемого файла: %1</translation>
    </message>
</context>
</TS>
