<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>TFAbout</name>
    <message>
        <source> (File)</source>
        <translation> (File)</translation>
    </message>
    <message>
        <source> (Memory)</source>
        <translation> (Memory)</translation>
    </message>
    <message>
        <source>Firmware v.</source>
        <translation>Firmware v.</translation>
    </message>
    <message>
        <source>Loader   v.1.02d PL</source>
        <translation>Loader   v.1.02d PL</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Uwaga</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Dalej</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Przerwij</source>
        <translation>Break</translation>
    </message>
    <message>
        <source>Wstecz</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>--&gt; Log</source>
        <translation>--&gt; Log</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Powrót</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>    Nie wybrano portu COM !   </source>
        <translation>    No COM port chosen !   </translation>
    </message>
    <message>
        <source>    Błąd otwarcia portu %1 !    </source>
        <translation>    The port %1 cannot be opened !    </translation>
    </message>
    <message>
        <source>Czy napewno przerwać proces programowania ?
Przerwanie programowania spowoduje, że urządzenie nie będzie działać !</source>
        <translation>Do you really want to break off the programming ?
Breaking off the programming will leave the device not working !</translation>
    </message>
    <message>
        <source>Nie znaleziono pliku pakietu:
%1

Używany jest pakiet wbudowany v.%2</source>
        <translation>The package file was not found:
%1

The built-in package v.%2 is used</translation>
    </message>
    <message>
        <source>Dziennik jest pusty: od ostatniego zapisu nic nie zebrano. Nic nie zapisano.</source>
        <translation>The log is empty: nothing was collected since the last save. Nothing was saved.</translation>
    </message>
    <message>
        <source>
Plik %1 pozostaje bez zmian.</source>
        <translation>
The file %1 stays unchanged.</translation>
    </message>
    <message>
        <source>Dziennik zapisano w pliku:
%1</source>
        <translation>The log was saved in the file:
%1</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Form2</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>CLR</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>VornFlash</name>
    <message>
        <source>Uruchom tryb serwisowy w centrali alarmowej</source>
        <translation>Switch the alarm control panel to service mode</translation>
    </message>
    <message>
        <source>Odłącz przewód KRT od modułu VORN</source>
        <translation>Unplug the KRT cable from the VORN module</translation>
    </message>
    <message>
        <source>Wybierz numer portu COM</source>
        <translation>Choose the COM port</translation>
    </message>
    <message>
        <source>Identyfikacja urządzenia</source>
        <translation>Identifying the device</translation>
    </message>
    <message>
        <source>Czyszczenie pamięci</source>
        <translation>Erasing the memory</translation>
    </message>
    <message>
        <source>Zapis programu</source>
        <translation>Writing the program</translation>
    </message>
    <message>
        <source>Podłącz przewód KRT do modułu</source>
        <translation>Plug the KRT cable back into the module</translation>
    </message>
    <message>
        <source>Wyjdź z trybu serwisowego w centrali alarmowej</source>
        <translation>Leave service mode on the alarm control panel</translation>
    </message>
    <message>
        <source>Czyszczenie pamięci wykonano</source>
        <translation>Memory erased</translation>
    </message>
    <message>
        <source>Zapis programu wykonano %1%</source>
        <translation>Program written %1%</translation>
    </message>
    <message>
        <source>Przerwano ! </source>
        <translation>Broken off ! </translation>
    </message>
    <message>
        <source>Błąd !  </source>
        <translation>Error !  </translation>
    </message>
    <message>
        <source>Program modułu ethernetowego VORN  v.%1</source>
        <translation>VORN ethernet module program  v.%1</translation>
    </message>
    <message>
        <source>Aktualna wersja programu %1.</source>
        <translation>Current program version %1.</translation>
    </message>
    <message>
        <source>Ładowana wersja programu (%1) jest nowszą wersją programu dla tego urządzenia !</source>
        <translation>The program version being loaded (%1) is a newer program version for this device !</translation>
    </message>
    <message>
        <source>Ładowana wersja programu (%1) nie jest nowszą wersją programu dla tego urządzenia !</source>
        <translation>The program version being loaded (%1) is not a newer program version for this device !</translation>
    </message>
    <message>
        <source>Czy przeprowadzić programowanie ?</source>
        <translation>Program the device ?</translation>
    </message>
    <message>
        <source>Tak (--only-if-newer: pakiet jest nowszy)</source>
        <translation>Yes (--only-if-newer: the package is newer)</translation>
    </message>
    <message>
        <source>Nie (--only-if-newer: pakiet nie jest nowszy)</source>
        <translation>No (--only-if-newer: the package is not newer)</translation>
    </message>
    <message>
        <source>Tak (--yes)</source>
        <translation>Yes (--yes)</translation>
    </message>
    <message>
        <source>Nie (--no)</source>
        <translation>No (--no)</translation>
    </message>
    <message>
        <source>[t/n] </source>
        <translation>[y/n] </translation>
    </message>
    <message>
        <source>Nie (brak terminala do pytania; użyj --yes)</source>
        <translation>No (no terminal to ask; use --yes)</translation>
    </message>
    <message>
        <source>Wskazany plik nie jest prawidłowym plikiem</source>
        <translation>The file given is not a valid package file</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku pakietu</source>
        <translation>The package file cannot be read</translation>
    </message>
    <message>
        <source>Brak wbudowanego pakietu RC_DANE</source>
        <translation>The built-in package RC_DANE is missing</translation>
    </message>
</context>
</TS>
