<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>Adapter</name>
    <message>
        <source>Adapter USB portu %1 (%2) przekazuje odpowiedzi modułu dopiero po %3 ms, więc zapis trwa dłużej.</source>
        <translation>The USB adapter of port %1 (%2) passes the module&apos;s answers on only after %3 ms, so writing takes longer.</translation>
    </message>
    <message>
        <source>Adapter USB portu %1 (%2) przekazuje odpowiedzi modułu z opóźnieniem, więc zapis trwa dłużej.</source>
        <translation>The USB adapter of port %1 (%2) passes the module&apos;s answers on late, so writing takes longer.</translation>
    </message>
    <message>
        <source>Skrócenie do 1 ms do odłączenia adaptera: echo 1 | sudo tee /sys/bus/usb-serial/devices/%1/latency_timer; na stałe: reguła udev z README.</source>
        <translation>To lower it to 1 ms until the adapter is unplugged: echo 1 | sudo tee /sys/bus/usb-serial/devices/%1/latency_timer; for good: the udev rule in the README.</translation>
    </message>
    <message>
        <source>Skrócenie do 1 ms: Menedżer urządzeń, Porty (COM i LPT), %1, Właściwości, Ustawienia portu, Zaawansowane, Latency Timer (msec): 1.</source>
        <translation>To lower it to 1 ms: Device Manager, Ports (COM &amp; LPT), %1, Properties, Port Settings, Advanced, Latency Timer (msec): 1.</translation>
    </message>
</context>
<context>
    <name>Bench</name>
    <message>
        <source>Stanowisko serwisowe VORN  v.%1</source>
        <translation>VORN service bench  v.%1</translation>
    </message>
    <message>
        <source>Porty</source>
        <translation>Ports</translation>
    </message>
    <message>
        <source>Odśwież</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Pakiet</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Wbudowany</source>
        <translation>Built-in</translation>
    </message>
    <message>
        <source>Plik...</source>
        <translation>File...</translation>
    </message>
    <message>
        <source>Programowanie</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>każdego modułu</source>
        <translation>every module</translation>
    </message>
    <message>
        <source>tylko gdy pakiet jest nowszy</source>
        <translation>only where the package is newer</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Start wszystkich</source>
        <translation>Start all</translation>
    </message>
    <message>
        <source>Stop wszystkich</source>
        <translation>Stop all</translation>
    </message>
    <message>
        <source>%1: nie można otworzyć (%2)</source>
        <translation>%1: cannot be opened (%2)</translation>
    </message>
    <message>
        <source>%1: wersja %2 z %3, SHA-256 %4</source>
        <translation>%1: version %2 of %3, SHA-256 %4</translation>
    </message>
    <message>
        <source>pakiet wbudowany</source>
        <translation>built-in package</translation>
    </message>
    <message>
        <source>bez podpisu</source>
        <translation>no signature</translation>
    </message>
    <message>
        <source>Pakiet odrzucony: %1</source>
        <translation>Package refused: %1</translation>
    </message>
    <message>
        <source>Nie uruchomiono</source>
        <translation>Not started</translation>
    </message>
    <message>
        <source>Czekam na moduł</source>
        <translation>Waiting for a module</translation>
    </message>
    <message>
        <source>Porównanie wersji</source>
        <translation>Comparing versions</translation>
    </message>
    <message>
        <source>Uruchamianie boot loadera</source>
        <translation>Starting the boot loader</translation>
    </message>
    <message>
        <source>%1 %2 s</source>
        <translation>%1 %2 s</translation>
    </message>
    <message>
        <source>Ponowne uruchomienie modułu</source>
        <translation>Restarting the module</translation>
    </message>
    <message>
        <source>Zaprogramowano %1</source>
        <translation>Programmed %1</translation>
    </message>
    <message>
        <source>Pominięto: pakiet nie jest nowszy niż %1</source>
        <translation>Skipped: the package is not newer than %1</translation>
    </message>
    <message>
        <source>Błąd programowania</source>
        <translation>Programming failed</translation>
    </message>
    <message>
        <source>Przerwano</source>
        <translation>Broken off</translation>
    </message>
    <message>
        <source>Brak adaptera</source>
        <translation>Adapter missing</translation>
    </message>
    <message>
        <source>Zatrzymywanie...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>Zatrzymano</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>Programowanie nie ruszyło: %1</source>
        <translation>Programming did not start: %1</translation>
    </message>
    <message>
        <source>przed: %1   po: %2</source>
        <translation>before: %1   after: %2</translation>
    </message>
    <message>
        <source>zostało %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>%1 na %2</source>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>zaprogramowane: %1   pominięte: %2   nieudane: %3   mediana: %4</source>
        <translation>programmed: %1   skipped: %2   failed: %3   median: %4</translation>
    </message>
    <message>
        <source>Razem: %1</source>
        <translation>Total: %1</translation>
    </message>
    <message>
        <source>Razem: %1   raport: %2</source>
        <translation>Total: %1   report: %2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 prowadzi do adaptera kafelka %2</source>
        <translation>%1 leads to the adapter of tile %2</translation>
    </message>
    <message>
        <source>Raportu %1 nie można zapisać: %2</source>
        <translation>The report %1 cannot be written: %2</translation>
    </message>
    <message>
        <source>Nie wybrano portu</source>
        <translation>No port chosen</translation>
    </message>
    <message>
        <source>Nie ma pakietu do zapisania</source>
        <translation>There is no package to write</translation>
    </message>
    <message>
        <source>Uwaga</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Moduły są programowane.
Okno zamknie się, gdy ich programowanie się skończy; następne moduły nie będą programowane.
Zamknąć okno ?</source>
        <translation>Modules are being programmed.
The window closes once their programming is over; no further modules will be programmed.
Close the window?</translation>
    </message>
    <message>
        <source>Zamykanie: czekam na koniec programowania</source>
        <translation>Closing: waiting for the programming to end</translation>
    </message>
    <message>
        <source>czekam na następny moduł</source>
        <translation>waiting for the next module</translation>
    </message>
    <message>
        <source>nie można uruchomić vornflash-cli: %1</source>
        <translation>vornflash-cli could not be started: %1</translation>
    </message>
    <message>
        <source>vornflash-cli zakończył się nieprawidłowo: %1</source>
        <translation>vornflash-cli ended abnormally: %1</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>tylko boot loader</source>
        <translation>boot-loader-only</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>zaprogramowano</source>
        <translation>programmed</translation>
    </message>
    <message>
        <source>odmówiono</source>
        <translation>declined</translation>
    </message>
    <message>
        <source>przerwano</source>
        <translation>broken off</translation>
    </message>
    <message>
        <source>błąd</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Stanowisko na %1: czekam na moduł (Ctrl-C kończy)</source>
        <translation>Bench on %1: waiting for a module (Ctrl-C ends)</translation>
    </message>
    <message>
        <source>Stanowisko na %1: czekam na następny moduł</source>
        <translation>Bench on %1: waiting for the next module</translation>
    </message>
    <message>
        <source>moduł %1  %2  był %3  %4  %5 s</source>
        <translation>module %1  %2  was %3  %4  %5 s</translation>
    </message>
    <message>
        <source>Stanowisko na %1: zaprogramowane: %2, nieudane: %3, odmówione: %4</source>
        <translation>Bench on %1: %2 programmed, %3 failed, %4 declined</translation>
    </message>
    <message>
        <source>%1 %2 to folder, a nie plik</source>
        <translation>the %1 %2 names a folder, not a file</translation>
    </message>
    <message>
        <source>%1 %2 nie jest zwykłym plikiem</source>
        <translation>the %1 %2 names something, not a file</translation>
    </message>
    <message>
        <source>%1 %2 to plik pakietu %3</source>
        <translation>the %1 %2 is the package file %3</translation>
    </message>
    <message>
        <source>%1 %2 nie może być zapisany: %3</source>
        <translation>the %1 %2 cannot be written: %3</translation>
    </message>
    <message>
        <source>zostało %1</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>nie można uruchomić programowania na tym porcie: %1</source>
        <translation>cannot start the run for this port: %1</translation>
    </message>
    <message>
        <source>programowanie na tym porcie skończyło się nagle: %1</source>
        <translation>the run ended by %1</translation>
    </message>
    <message>
        <source>wersja:</source>
        <translation>version:</translation>
    </message>
    <message>
        <source>data:</source>
        <translation>date:</translation>
    </message>
    <message>
        <source>nie podano</source>
        <translation>none given</translation>
    </message>
    <message>
        <source>adres:</source>
        <translation>address:</translation>
    </message>
    <message>
        <source>program:</source>
        <translation>program:</translation>
    </message>
    <message>
        <source>brak: moduł odpowiada tylko swoim boot loaderem</source>
        <translation>none: the module answers in its boot loader only</translation>
    </message>
    <message>
        <source>typ urządzenia:</source>
        <translation>device type:</translation>
    </message>
    <message>
        <source>%1 (inne urządzenie: nie zapisano)</source>
        <translation>%1 (another device: not written)</translation>
    </message>
    <message>
        <source>dziennik przepadł: %1</source>
        <translation>the log is lost: %1</translation>
    </message>
    <message>
        <source>raport przepadł: %1</source>
        <translation>the report is lost: %1</translation>
    </message>
    <message>
        <source>ta wersja programu nie umie wyliczyć portów</source>
        <translation>this build cannot list ports</translation>
    </message>
    <message>
        <source>%1 %2 (pakiet wbudowany %3)</source>
        <translation>%1 %2 (built-in package %3)</translation>
    </message>
    <message>
        <source>dziennik</source>
        <translation>log</translation>
    </message>
    <message>
        <source>raport</source>
        <translation>report</translation>
    </message>
    <message>
        <source>dziennik i raport nie mogą być jednym plikiem</source>
        <translation>the log and the report cannot be one file</translation>
    </message>
    <message>
        <source>pakiet odrzucony: %1</source>
        <translation>the package is refused: %1</translation>
    </message>
    <message>
        <source>SHA-256 pakietu to %1, a nie oczekiwane %2</source>
        <translation>the package&apos;s SHA-256 is %1, not the expected %2</translation>
    </message>
    <message>
        <source>Moduł symulowany na %1</source>
        <translation>Simulated module on %1</translation>
    </message>
    <message>
        <source>(rekordów: %1, SHA-256 %2)</source>
        <translation>(%1 records, SHA-256 %2)</translation>
    </message>
    <message>
        <source>port modułu; podany kilka razy: programowanie na każdym porcie naraz</source>
        <translation>the module&apos;s port; given more than once: programs on every port at the same time</translation>
    </message>
    <message>
        <source>pakiet do zapisania (domyślnie wbudowany)</source>
        <translation>the package to write (default: the built-in one)</translation>
    </message>
    <message>
        <source>odpowiada Tak na pytanie o programowanie</source>
        <translation>answers Yes to the question whether to program</translation>
    </message>
    <message>
        <source>odpowiada Nie na pytanie o programowanie</source>
        <translation>answers No to the question whether to program</translation>
    </message>
    <message>
        <source>odpowiada Tak, gdy pakiet jest nowszy niż program modułu, inaczej Nie</source>
        <translation>answers Yes when the package is newer than the module&apos;s program, else No</translation>
    </message>
    <message>
        <source>zapisuje dziennik diagnostyczny do pliku (przy kilku portach z nazwą portu)</source>
        <translation>writes the diagnostic log into the file (with several ports, with the port&apos;s name added)</translation>
    </message>
    <message>
        <source>dopisuje wiersz JSON na każde programowanie: moduł, pakiet, wynik</source>
        <translation>appends one JSON line per run: the module, the package, the result</translation>
    </message>
    <message>
        <source>odrzuca pakiet o innym SHA-256 (kod 5), zanim cokolwiek zostanie wysłane</source>
        <translation>refuses a package with another SHA-256 (exit 5) before anything is sent</translation>
    </message>
    <message>
        <source>bez kroków i postępu: tylko pytanie i to, co poszło źle</source>
        <translation>no steps and no progress: only the question and what went wrong</translation>
    </message>
    <message>
        <source>stanowisko serwisowe: programuje moduł po module, każdy raz, i czeka, aż zostanie odłączony</source>
        <translation>a service bench: programs module after module, each once, and waits until it is unplugged</translation>
    </message>
    <message>
        <source>z --repeat: kończy po N zaprogramowanych modułach (bez niego: Ctrl-C)</source>
        <translation>with --repeat: ends after N modules programmed (without it: Ctrl-C)</translation>
    </message>
    <message>
        <source>znajduje moduł i mówi, co na nim działa; nic nie czyści ani nie zapisuje</source>
        <translation>finds the module and says what it runs; nothing is erased or written</translation>
    </message>
    <message>
        <source>wypisuje porty szeregowe tego systemu</source>
        <translation>lists this system&apos;s serial ports</translation>
    </message>
    <message>
        <source>język tego, co program mówi (domyślnie: język systemu)</source>
        <translation>the language of what the program says (default: the system&apos;s)</translation>
    </message>
    <message>
        <source>ten opis</source>
        <translation>this text</translation>
    </message>
    <message>
        <source>wersja programu i jego wbudowanego pakietu</source>
        <translation>the program&apos;s version and its built-in package&apos;s</translation>
    </message>
    <message>
        <source>użycie:</source>
        <translation>usage:</translation>
    </message>
    <message>
        <source>kody wyjścia: 0 zaprogramowano (--identify: znaleziono), 1 błąd (--identify: nic nie odpowiedziało),
  2 odmówiono, 3 przerwano, 4 nie można otworzyć portu, 5 pakiet odrzucony, 64 złe użycie</source>
        <translation>exit codes: 0 programmed (--identify: found), 1 error (--identify: nothing answered),
  2 declined, 3 broken off, 4 port cannot be opened, 5 package refused, 64 wrong usage</translation>
    </message>
    <message>
        <source>programuje moduł symulowany w programie (bez portu i sprzętu), w tempie do oglądania: około 20 s</source>
        <translation>programs a module simulated inside the program (no port, no hardware), at a pace a watcher can follow: about 20 s</translation>
    </message>
    <message>
        <source>to samo z pełną szybkością (kilka sekund)</source>
        <translation>the same at full speed (a few seconds)</translation>
    </message>
    <message>
        <source>zegar protokołu N razy szybciej, tylko dla modułu symulowanego (--fast-demo albo vornsim)</source>
        <translation>runs the protocol clock N times faster, for a simulated module only (--fast-demo or vornsim)</translation>
    </message>
    <message>
        <source>ufa kluczowi publicznemu minisign (można podać kilka razy); pakiet bez jego podpisu jest odrzucany (kod 5)</source>
        <translation>trusts a minisign public key (may be given more than once); a package not signed by a trusted key is refused (exit 5)</translation>
    </message>
    <message>
        <source>podpis pakietu (domyślnie: plik pakietu z .minisig)</source>
        <translation>the package&apos;s signature (default: the package file with .minisig)</translation>
    </message>
    <message>
        <source>zapisuje pakiet, którego podpis nie przeszedł sprawdzenia, i mówi o tym w każdym raporcie</source>
        <translation>writes a package whose signature did not pass, and says so on every line that reports the run</translation>
    </message>
    <message>
        <source>nie można uruchomić programowania: %1</source>
        <translation>cannot start the programming: %1</translation>
    </message>
    <message>
        <source>programowanie skończyło się nagle: %1</source>
        <translation>the programming ended abruptly: %1</translation>
    </message>
    <message>
        <source>vornflash-cli zapisuje nowy program do modułu ethernetowego VORN centrali alarmowej, jak okno vornflash.exe, ale z wiersza poleceń.

Uruchamia się go w oknie wiersza poleceń: w folderze programu w Eksploratorze wpisz cmd w pasku adresu i naciśnij Enter, a potem wpisz na przykład:
  vornflash-cli --port COM1       zapisuje moduł na porcie COM1
  vornflash-cli --list-ports      wypisuje porty szeregowe
  vornflash-cli --help            wszystkie opcje
(w PowerShell: .\vornflash-cli --port COM1).

Do zapisu modułu bez wiersza poleceń służy okno: vornflash.exe.</source>
        <translation>vornflash-cli writes a new program into the VORN ethernet module of an alarm control panel, as the vornflash.exe window does, but from the command line.

It runs in a command prompt window: in the program&apos;s folder in Explorer, type cmd in the address bar and press Enter, then type for example:
  vornflash-cli --port COM1       programs the module on COM1
  vornflash-cli --list-ports      lists the serial ports
  vornflash-cli --help            every option
(in PowerShell: .\vornflash-cli --port COM1).

To program a module without the command line, use the window: vornflash.exe.</translation>
    </message>
    <message>
        <source>Naciśnij dowolny klawisz, aby zamknąć to okno.</source>
        <translation>Press any key to close this window.</translation>
    </message>
    <message>
        <source>Więcej: vornflash-cli --help</source>
        <translation>Try &apos;vornflash-cli --help&apos; for more.</translation>
    </message>
    <message>
        <source>Stanowisko na %1: adapter odłączony, czekam na jego podłączenie (Ctrl-C kończy)</source>
        <translation>Bench on %1: the adapter was unplugged, waiting for it to be plugged in (Ctrl-C ends)</translation>
    </message>
    <message>
        <source>%1 %2 to plik, który program czyta: %3</source>
        <translation>the %1 %2 is a file the program reads: %3</translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>Moduł nie wszedł do swojego boot loadera</source>
        <translation>The module did not enter its boot loader</translation>
    </message>
    <message>
        <source>Boot loader nie podał swojej wersji</source>
        <translation>The boot loader did not tell its version</translation>
    </message>
    <message>
        <source>Czyszczenie pamięci nie zostało potwierdzone</source>
        <translation>The erase was not confirmed</translation>
    </message>
    <message>
        <source>Boot loader nie przyjął zaproszenia do programowania</source>
        <translation>The boot loader did not take the invitation to programming</translation>
    </message>
    <message>
        <source>Rekord %1 z %2 nie został potwierdzony</source>
        <translation>Record %1 of %2 was not acknowledged</translation>
    </message>
    <message>
        <source>Brak odpowiedzi w kroku %1</source>
        <translation>No answer in step %1</translation>
    </message>
    <message>
        <source> w ciągu %1 s (wysłań: %2)</source>
        <translation> within %1 s (sends: %2)</translation>
    </message>
    <message>
        <source>; nic nie nadeszło</source>
        <translation>; nothing came</translation>
    </message>
    <message>
        <source>; zamiast odpowiedzi nadeszło: %1</source>
        <translation>; came instead: %1</translation>
    </message>
    <message>
        <source>pod adresem %1 odpowiedziało urządzenie typu %2</source>
        <translation>at address %1 a device of type %2 answered</translation>
    </message>
    <message>
        <source>; pakiet jest dla typu %1</source>
        <translation>; the package is for type %1</translation>
    </message>
    <message>
        <source>Żaden moduł nie odpowiedział pod żadnym adresem (0 do %1): ani jego program, ani jego boot loader</source>
        <translation>No module answered at any address (0 to %1), neither its program nor its boot loader</translation>
    </message>
    <message>
        <source>Boot loader modułu ma bajt wersji %1 zamiast %2: tego boot loadera ten program nie zapisuje</source>
        <translation>The module&apos;s boot loader has the version byte %1, not %2: this program does not write that boot loader</translation>
    </message>
    <message>
        <source>Cały program zapisano, ale ponowne uruchomienie modułu nie zostało potwierdzone w ciągu %1 s</source>
        <translation>The whole program was written, but the module&apos;s restart was not confirmed within %1 s</translation>
    </message>
    <message>
        <source>Adapter został odłączony lub port zniknął</source>
        <translation>The adapter was pulled or the port vanished</translation>
    </message>
    <message>
        <source>Nazwa portu prowadzi teraz do innego urządzenia niż to, na którym zaczęto</source>
        <translation>The port&apos;s name now reaches another device than the one the run started on</translation>
    </message>
    <message>
        <source>Portu nie udało się ponownie otworzyć przy zmianie ustawień linii: %1</source>
        <translation>The port would not open again to switch the line settings: %1</translation>
    </message>
    <message>
        <source>Port szeregowy przestał zgłaszać odebrane bajty</source>
        <translation>The serial port stopped reporting received bytes</translation>
    </message>
    <message>
        <source>Sprawdź przewód do modułu, czy przewód KRT jest odłączony od modułu i czy centrala jest w trybie serwisowym.</source>
        <translation>Check the cable to the module, that the KRT lead is unplugged from the module, and that the control panel is in service mode.</translation>
    </message>
    <message>
        <source>Sprawdź, czy port prowadzi do modułu VORN i czy to właściwy pakiet: nic nie zapisano.</source>
        <translation>Check that the port leads to a VORN module and that this is the right package: nothing was written.</translation>
    </message>
    <message>
        <source>Boot loader tego modułu nie jest tym, który ten program zapisuje: nic nie wyczyszczono.</source>
        <translation>This module&apos;s boot loader is not one this program writes: nothing was erased.</translation>
    </message>
    <message>
        <source>Jeśli moduł nie działa, wyłącz go i włącz ponownie, a potem sprawdź jego wersję.</source>
        <translation>If the module does not run, switch it off and on, then check its version.</translation>
    </message>
    <message>
        <source>Podłącz adapter ponownie i uruchom programowanie jeszcze raz; moduł, którego czyszczenie się zaczęło, do tego czasu nie ma programu.</source>
        <translation>Plug the adapter in again and run the programming again; a module whose erase had begun has no program until then.</translation>
    </message>
    <message>
        <source>Inny program mógł zająć port albo zmieniły się jego uprawnienia: zwolnij go i uruchom programowanie jeszcze raz; moduł, którego czyszczenie się zaczęło, do tego czasu nie ma programu.</source>
        <translation>Another program may have taken the port, or its permissions changed: free it and run the programming again; a module whose erase had begun has no program until then.</translation>
    </message>
    <message>
        <source>Odłącz adapter, podłącz go ponownie i uruchom programowanie jeszcze raz.</source>
        <translation>Unplug the adapter, plug it in again and run the programming again.</translation>
    </message>
    <message>
        <source>Program modułu nie przekazał sterowania boot loaderowi: wyłącz i włącz moduł, potem uruchom programowanie jeszcze raz.</source>
        <translation>The module&apos;s program did not hand over to its boot loader: switch the module off and on, then run the programming again.</translation>
    </message>
    <message>
        <source>Boot loader zamilkł: sprawdź przewód i uruchom programowanie jeszcze raz.</source>
        <translation>The boot loader went silent: check the cable, then run the programming again.</translation>
    </message>
    <message>
        <source>Moduł może być teraz bez programu: uruchom programowanie jeszcze raz, nie odłączając modułu; rekord odrzucony ponownie w tym samym miejscu oznacza, że pakiet nie pasuje do tego modułu.</source>
        <translation>The module may be without its program now: run the programming again without unplugging it; a record refused again at the same place means the package does not suit this module.</translation>
    </message>
    <message>
        <source>Wskazówka: </source>
        <translation>Hint: </translation>
    </message>
    <message>
        <source>Przerwano po zapisaniu całego programu: ponowne uruchomienie modułu nie zostało potwierdzone.</source>
        <translation>Broken off after the whole program was written: the module&apos;s restart was not confirmed.</translation>
    </message>
    <message>
        <source>Przerwano po rozpoczęciu czyszczenia: moduł nie ma teraz programu; uruchom programowanie jeszcze raz, nie odłączając modułu.</source>
        <translation>Broken off after the erase had begun: the module has no program now; run the programming again without unplugging it.</translation>
    </message>
    <message>
        <source>Cały program zapisano, ale ponowne uruchomienie modułu nie zostało potwierdzone: %1</source>
        <translation>The whole program was written, but the module&apos;s restart was not confirmed: %1</translation>
    </message>
    <message>
        <source>Nie ma takiego portu: sprawdź, czy adapter jest podłączony, i wybierz port z listy.</source>
        <translation>There is no such port: check that the adapter is plugged in, and choose a port from the list.</translation>
    </message>
    <message>
        <source>Brak uprawnień do portu: dodaj użytkownika do grupy dialout (sudo usermod -aG dialout $USER) i zaloguj się ponownie.</source>
        <translation>No permission for the port: add the user to the dialout group (sudo usermod -aG dialout $USER) and log in again.</translation>
    </message>
    <message>
        <source>Port jest zajęty przez inny program: zamknij go i spróbuj ponownie.</source>
        <translation>Another program has the port open: close it and try again.</translation>
    </message>
    <message>
        <source>nie można otworzyć portu %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>Wynik: zaprogramowano (rekordów: %1, %2 s)</source>
        <translation>Result: programmed (%1 records, %2 s)</translation>
    </message>
    <message>
        <source>Wynik: nie zaprogramowano, odpowiedź Nie</source>
        <translation>Result: not programmed, the answer was No</translation>
    </message>
    <message>
        <source>Wynik: przerwano</source>
        <translation>Result: broken off</translation>
    </message>
    <message>
        <source>Wynik: błąd, moduł nie został zaprogramowany</source>
        <translation>Result: failed, the module was not programmed</translation>
    </message>
</context>
<context>
    <name>Outcome</name>
    <message>
        <source>Co dalej: %1</source>
        <translation>What next: %1</translation>
    </message>
    <message>
        <source>Program modułu nie został naruszony: nic nie wyczyszczono.</source>
        <translation>The module&apos;s program was not touched: nothing was erased.</translation>
    </message>
    <message>
        <source>Moduł nie ma teraz programu: trzeba go zaprogramować ponownie.</source>
        <translation>The module has no program now: it must be programmed again.</translation>
    </message>
    <message>
        <source>Podłącz przewód KRT do modułu, naciśnij Dalej i wyjdź z trybu serwisowego w centrali alarmowej.</source>
        <translation>Plug the KRT cable back into the module, press Next and leave service mode on the alarm control panel.</translation>
    </message>
    <message>
        <source>Naciśnij Powrót i uruchom programowanie jeszcze raz, nie odłączając modułu.</source>
        <translation>Press Return and run the programming again without unplugging the module.</translation>
    </message>
    <message>
        <source>Moduł ma teraz program w wersji %1.</source>
        <translation>The module now has program version %1.</translation>
    </message>
    <message>
        <source>Moduł pozostał bez zmian: nic nie wyczyszczono ani nie zapisano.</source>
        <translation>The module was left as it was: nothing was erased or written.</translation>
    </message>
    <message>
        <source>Moduł pozostał bez zmian, z programem %1: nic nie wyczyszczono ani nie zapisano.</source>
        <translation>The module was left as it was, with program %1: nothing was erased or written.</translation>
    </message>
    <message>
        <source>Naciśnij Powrót, aby zacząć od nowa; jeśli moduł nie będzie teraz programowany, podłącz przewód KRT i wyjdź z trybu serwisowego.</source>
        <translation>Press Return to start over; if the module is not to be programmed now, plug the KRT cable back in and leave service mode.</translation>
    </message>
    <message>
        <source>Program modułu nie został naruszony: nic nie wysłano.</source>
        <translation>The module&apos;s program was not touched: nothing was sent.</translation>
    </message>
    <message>
        <source>Naciśnij Dalej, aby sprawdzić port ponownie, albo wybierz inny port z listy.</source>
        <translation>Press Next to test the port again, or choose another port from the list.</translation>
    </message>
</context>
<context>
    <name>Pack</name>
    <message>
        <source>vornpack sprawdza pakiety z programem dla modułu VORN (i buduje je dla producenta).

Uruchamia się go w oknie wiersza poleceń: w folderze programu w Eksploratorze wpisz cmd w pasku adresu i naciśnij Enter, a potem wpisz na przykład:
  vornpack info PAKIET.bin      opisuje pakiet i jego podpis
  vornpack verify PAKIET.bin    sprawdza pakiet i jego podpis
  vornpack --help               wszystkie polecenia
(w PowerShell: .\vornpack info PAKIET.bin).</source>
        <translation>vornpack checks the firmware packages for the VORN module (and builds them for their maker).

It runs in a command prompt window: in the program&apos;s folder in Explorer, type cmd in the address bar and press Enter, then type for example:
  vornpack info PACKAGE.bin      describes the package and its signature
  vornpack verify PACKAGE.bin    checks the package and its signature
  vornpack --help                every command
(in PowerShell: .\vornpack info PACKAGE.bin).</translation>
    </message>
    <message>
        <source>wersja pakietu, tak jak poda ją moduł</source>
        <translation>the package&apos;s version, as the module will report it</translation>
    </message>
    <message>
        <source>data pakietu</source>
        <translation>the package&apos;s date</translation>
    </message>
    <message>
        <source>typ urządzenia, dla którego jest pakiet</source>
        <translation>the device type the package is for</translation>
    </message>
    <message>
        <source>obraz pamięci modułu do zapisania</source>
        <translation>the module&apos;s memory image to write</translation>
    </message>
    <message>
        <source>gdzie obraz zaczyna się w pamięci modułu (domyślnie 0)</source>
        <translation>where the image starts in the module&apos;s memory (default 0)</translation>
    </message>
    <message>
        <source>--address przyjmuje 24-bitową liczbę szesnastkową, a nie „%1”</source>
        <translation>--address takes a 24-bit hex number, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>bajty danych w jednym rekordzie</source>
        <translation>data bytes a record carries</translation>
    </message>
    <message>
        <source>--record-data przyjmuje liczbę bajtów, a nie „%1”</source>
        <translation>--record-data takes a number of bytes, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>ziarno kluczy rekordów (to samo ziarno, ten sam pakiet)</source>
        <translation>the seed of the records&apos; keys (the same seed, the same package)</translation>
    </message>
    <message>
        <source>--seed przyjmuje liczbę, a nie „%1”</source>
        <translation>--seed takes a number, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>buduje pakiet także dla innego typu urządzenia</source>
        <translation>builds a package for another device type too</translation>
    </message>
    <message>
        <source>plik pakietu do zapisania</source>
        <translation>the package file to write</translation>
    </message>
    <message>
        <source>użycie:</source>
        <translation>usage:</translation>
    </message>
    <message>
        <source>co zawiera pakiet, jego SHA-256, jego podpis i każde sprawdzenie</source>
        <translation>what the package holds, its SHA-256, its signature and every check</translation>
    </message>
    <message>
        <source>ten sam werdykt, po cichu</source>
        <translation>the same verdict, silent</translation>
    </message>
    <message>
        <source>--lang: język tego, co program mówi (domyślnie: język systemu)</source>
        <translation>--lang: the language the program speaks (by default the system&apos;s)</translation>
    </message>
    <message>
        <source>opcje polecenia build:</source>
        <translation>build&apos;s options:</translation>
    </message>
    <message>
        <source>Więcej: vornpack --help</source>
        <translation>Try &apos;vornpack --help&apos; for more.</translation>
    </message>
    <message>
        <source>nie można otworzyć %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>%1 ma %2 B, więcej, niż obejmuje przestrzeń adresowa modułu (%3 B)</source>
        <translation>%1 is %2 bytes, more than the module&apos;s %3-byte address space</translation>
    </message>
    <message>
        <source>nie można odczytać %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>nie można zapisać %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>pakiet nie może być odczytany: %1</source>
        <translation>the package cannot be read: %1</translation>
    </message>
    <message>
        <source>dobrze</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>BŁĄD</source>
        <translation>FAILED</translation>
    </message>
    <message>
        <source>plik:</source>
        <translation>file:</translation>
    </message>
    <message>
        <source>bajty pakietu:</source>
        <translation>package bytes:</translation>
    </message>
    <message>
        <source>sha-256:</source>
        <translation>sha-256:</translation>
    </message>
    <message>
        <source>podpis:</source>
        <translation>signature:</translation>
    </message>
    <message>
        <source>brak, i nie ma zaufanego klucza</source>
        <translation>none, and no trusted key</translation>
    </message>
    <message>
        <source>wersja:</source>
        <translation>version:</translation>
    </message>
    <message>
        <source>data:</source>
        <translation>stamp:</translation>
    </message>
    <message>
        <source>typ urządzenia:</source>
        <translation>device type:</translation>
    </message>
    <message>
        <source>rekordy:</source>
        <translation>records:</translation>
    </message>
    <message>
        <source>%1 przed błędem</source>
        <translation>%1 before the fault</translation>
    </message>
    <message>
        <source>bajty danych:</source>
        <translation>data bytes:</translation>
    </message>
    <message>
        <source>rozmiar dozwolony:</source>
        <translation>size within limit:</translation>
    </message>
    <message>
        <source>cały nagłówek:</source>
        <translation>header complete:</translation>
    </message>
    <message>
        <source>bajt kontr. nagł.:</source>
        <translation>header check byte:</translation>
    </message>
    <message>
        <source>typ urządzenia 4:</source>
        <translation>device type 4:</translation>
    </message>
    <message>
        <source>data jest datą:</source>
        <translation>stamp is a date:</translation>
    </message>
    <message>
        <source>całe rekordy:</source>
        <translation>records complete:</translation>
    </message>
    <message>
        <source>bajty kontr. rek.:</source>
        <translation>record check bytes:</translation>
    </message>
    <message>
        <source>znak końca ostatni:</source>
        <translation>end mark last only:</translation>
    </message>
    <message>
        <source>są rekordy:</source>
        <translation>has records:</translation>
    </message>
    <message>
        <source>kończy znak końca:</source>
        <translation>ends on end mark:</translation>
    </message>
    <message>
        <source>data „%1” nie jest datą, którą programy umieją pokazać; pytanie o wersję będzie bez niej</source>
        <translation>the stamp &quot;%1&quot; is no date the programs can show; the version question will lack it</translation>
    </message>
    <message>
        <source>data %1 przyjęta jako %2 (%3)</source>
        <translation>stamp %1 taken as %2 (%3)</translation>
    </message>
    <message>
        <source>brak %1</source>
        <translation>%1 is missing</translation>
    </message>
    <message>
        <source>wersja „%1” byłaby źle porównywana z wersją modułu: zapisz ją jako D.DD (1.06, 2.00)</source>
        <translation>the version &quot;%1&quot; would be ordered wrongly against a module&apos;s: write it as D.DD (1.06, 2.00)</translation>
    </message>
    <message>
        <source>data „%1” nie jest ani liczbą sekund od 1970, ani datą YYYY-MM-DD</source>
        <translation>the stamp &quot;%1&quot; is neither seconds since 1970 nor a date YYYY-MM-DD</translation>
    </message>
    <message>
        <source>programy zapisują typ urządzenia %1, a nie „%2” (--force buduje mimo to)</source>
        <translation>the programs write device type %1, not &quot;%2&quot; (--force builds it anyway)</translation>
    </message>
    <message>
        <source>brak polecenia: info, verify, build albo export-builtin</source>
        <translation>no command: info, verify, build or export-builtin</translation>
    </message>
    <message>
        <source>%1 przyjmuje dokładnie jeden plik, potem --trusted-key FILE albo --signature FILE, a nie %2</source>
        <translation>%1 takes exactly one file, then --trusted-key FILE or --signature FILE, not %2</translation>
    </message>
    <message>
        <source>%1 przyjmuje dokładnie jeden plik</source>
        <translation>%1 takes exactly one file</translation>
    </message>
    <message>
        <source>nieznane polecenie %1</source>
        <translation>unknown command %1</translation>
    </message>
    <message>
        <source>nie jest liczbą sekund</source>
        <translation>not a number of seconds</translation>
    </message>
    <message>
        <source>po roku 9999</source>
        <translation>after the year 9999</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>loader: adres %1 z %2</source>
        <translation>loader: address %1 of %2</translation>
    </message>
    <message>
        <source>adres %1 z %2</source>
        <translation>address %1 of %2</translation>
    </message>
</context>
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
        <source>    Nie wybrano portu COM !   </source>
        <translation>No COM port chosen.</translation>
    </message>
    <message>
        <source>    Błąd otwarcia portu %1 !    </source>
        <translation>The port %1 cannot be opened.</translation>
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
    <message>
        <source>&amp;Dalej</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>&amp;Przerwij</source>
        <translation>&amp;Break</translation>
    </message>
    <message>
        <source>&amp;Wstecz</source>
        <translation>Bac&amp;k</translation>
    </message>
    <message>
        <source>&amp;Powrót</source>
        <translation>&amp;Return</translation>
    </message>
    <message>
        <source>--&gt; &amp;Log</source>
        <translation>--&gt; &amp;Log</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>v.%1 – %2</source>
        <translation>v.%1 – %2</translation>
    </message>
    <message>
        <source>bieżący krok: Twoja kolej</source>
        <translation>current step: your turn</translation>
    </message>
    <message>
        <source>bieżący krok: program pracuje</source>
        <translation>current step: the program works</translation>
    </message>
    <message>
        <source>przerwano</source>
        <translation>broken off</translation>
    </message>
    <message>
        <source>błąd</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>wykonano</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Trwa programowanie modułu: okno zamknie się dopiero po jego końcu</source>
        <translation>The module is being programmed: the window closes once it has ended</translation>
    </message>
    <message>
        <source>Nie ma folderu, w którym można zapisać dziennik; zebrane wiersze zostały zachowane.

%1</source>
        <translation>There is no folder the log can be saved in; the lines collected are kept.

%1</translation>
    </message>
    <message>
        <source>Uruchom program z folderu, w którym wolno zapisywać pliki, albo zwolnij miejsce w folderze domowym, potem naciśnij „--&gt; Log” jeszcze raz.</source>
        <translation>Start the program from a folder where files may be written, or free space in the home folder, then press &quot;--&gt; Log&quot; again.</translation>
    </message>
    <message>
        <source>Nie udało się zapisać dziennika w pliku:
%1

Powód: %2

Zebrane wiersze zostały zachowane.</source>
        <translation>The log could not be saved in the file:
%1

Reason: %2

The lines collected are kept.</translation>
    </message>
    <message>
        <source>Sprawdź, czy folder można zapisywać, czy nie ma w nim folderu o tej nazwie i czy plik nie jest otwarty w innym programie, potem naciśnij „--&gt; Log” jeszcze raz.</source>
        <translation>Check that the folder can be written, that it holds no folder of that name and that no other program has the file open, then press &quot;--&gt; Log&quot; again.</translation>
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
    <name>Usage</name>
    <message>
        <source>nieznana opcja %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>%1 wymaga wartości</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1 wymaga nazwy pliku</source>
        <translation>%1 needs a file name</translation>
    </message>
    <message>
        <source>%1 podano więcej niż raz</source>
        <translation>%1 given more than once</translation>
    </message>
    <message>
        <source>--port wymaga urządzenia</source>
        <translation>--port needs a device</translation>
    </message>
    <message>
        <source>--port podano więcej niż raz z tym samym urządzeniem %1</source>
        <translation>--port given more than once with the same device %1</translation>
    </message>
    <message>
        <source>--yes i --no nie mogą być podane razem</source>
        <translation>--yes and --no cannot be given together</translation>
    </message>
    <message>
        <source>--only-if-newer sam odpowiada na pytanie: nie przyjmuje --yes ani --no</source>
        <translation>--only-if-newer answers the question itself: it takes no --yes or --no</translation>
    </message>
    <message>
        <source>--expect-sha256 przyjmuje 64 cyfry szesnastkowe, tak jak wypisuje je sha256sum</source>
        <translation>--expect-sha256 takes 64 hex digits, as sha256sum prints them</translation>
    </message>
    <message>
        <source>--count przyjmuje liczbę całkowitą modułów od 1, a nie „%1”</source>
        <translation>--count takes a whole number of modules from 1, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--lang przyjmuje %1, a nie „%2”</source>
        <translation>--lang takes %1, not &quot;%2&quot;</translation>
    </message>
    <message>
        <source>--time-scale przyjmuje liczbę całkowitą od 1 do 999, a nie „%1”</source>
        <translation>--time-scale takes a whole number from 1 to 999, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--parent-console przyjmuje o, i, oi albo -</source>
        <translation>--parent-console takes o, i, oi or -</translation>
    </message>
    <message>
        <source>--tile przyjmuje N:ADAPTER</source>
        <translation>--tile takes N:ADAPTER</translation>
    </message>
    <message>
        <source>--handled przyjmuje ADDRESS:A.B.C[:YYYY-MM-DD]</source>
        <translation>--handled takes ADDRESS:A.B.C[:YYYY-MM-DD]</translation>
    </message>
    <message>
        <source>--list-ports nie przyjmuje portu ani --demo</source>
        <translation>--list-ports takes no port and no --demo</translation>
    </message>
    <message>
        <source>--demo i --port nie mogą być podane razem</source>
        <translation>--demo and --port cannot be given together</translation>
    </message>
    <message>
        <source>brak portu: podaj --port DEVICE (albo --demo)</source>
        <translation>no port: give --port DEVICE (or --demo)</translation>
    </message>
    <message>
        <source>--identify niczego nie zapisuje: nie przyjmuje --yes, --no ani --only-if-newer</source>
        <translation>--identify writes nothing: it takes no --yes, --no or --only-if-newer</translation>
    </message>
    <message>
        <source>--repeat programuje moduły na porcie: nie przyjmuje --demo ani --identify</source>
        <translation>--repeat programs modules on a port: it takes no --demo or --identify</translation>
    </message>
    <message>
        <source>--count jest dla --repeat</source>
        <translation>--count is for --repeat</translation>
    </message>
    <message>
        <source>--events, --tile i --handled są dla --repeat na jednym porcie</source>
        <translation>--events, --tile and --handled are for --repeat on one port</translation>
    </message>
    <message>
        <source>--signature jest dla --package: pakiet wbudowany nie potrzebuje podpisu</source>
        <translation>--signature is for --package: the built-in package needs no signature</translation>
    </message>
    <message>
        <source>--demo ma własne tempo: --time-scale idzie z --fast-demo</source>
        <translation>--demo keeps its own pace: --time-scale goes with --fast-demo</translation>
    </message>
    <message>
        <source>--time-scale jest tylko dla modułu symulowanego, a %1 nie jest pseudoterminalem</source>
        <translation>--time-scale is for a simulated module only, and %1 is no pseudo-terminal</translation>
    </message>
    <message>
        <source>--port %1 i %2 prowadzą do tego samego urządzenia</source>
        <translation>--port %1 and %2 reach the same device</translation>
    </message>
    <message>
        <source>użycie:</source>
        <translation>usage:</translation>
    </message>
    <message>
        <source>Stanowisko serwisowe: kafelek na każdy adapter, moduł po module na każdym, tymi samymi
przebiegami co vornflash-cli --repeat.</source>
        <translation>The service bench: a tile for each adapter, module after module on each, by the
same runs as vornflash-cli --repeat.</translation>
    </message>
    <message>
        <source>stanowisko serwisowe: kafelek na każdy port, moduł po module na każdym</source>
        <translation>the service bench: a tile for each port, module after module on each</translation>
    </message>
    <message>
        <source>kafelek dla adaptera portu (więcej razy: kafelek na każdy)</source>
        <translation>a tile for the port&apos;s adapter (more than once: a tile each)</translation>
    </message>
    <message>
        <source>pakiet, który dostaje każdy moduł (domyślnie wbudowany)</source>
        <translation>the package every module gets (the built-in one by default)</translation>
    </message>
    <message>
        <source>zapisuje moduł tylko tam, gdzie pakiet jest nowszy niż jego program</source>
        <translation>writes a module only where the package is newer than its program</translation>
    </message>
    <message>
        <source>ufa kluczowi publicznemu minisign (więcej razy: każdemu)</source>
        <translation>trusts the minisign public key (more than once: each)</translation>
    </message>
    <message>
        <source>raport stanowiska, wiersz JSON na moduł (obok dziennik każdego kafelka)</source>
        <translation>the bench&apos;s report, a JSON line a module (each tile&apos;s log beside it)</translation>
    </message>
    <message>
        <source>uruchamia od razu wszystkie kafelki</source>
        <translation>starts every tile at once</translation>
    </message>
    <message>
        <source>język okna (domyślnie: język systemu)</source>
        <translation>the window&apos;s language (the system&apos;s by default)</translation>
    </message>
    <message>
        <source>zegar protokołu N razy szybszy, tylko dla modułów symulowanych</source>
        <translation>the protocol&apos;s clock N times faster, for simulated modules only</translation>
    </message>
    <message>
        <source>zapisuje obraz okna, gdy każdy kafelek pokazał, co robi, i kończy</source>
        <translation>saves a picture of the window once every tile has shown what it does, and ends</translation>
    </message>
    <message>
        <source>ten tekst</source>
        <translation>this text</translation>
    </message>
    <message>
        <source>Więcej: vornflash --bench --help</source>
        <translation>Try &apos;vornflash --bench --help&apos; for more.</translation>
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
        <translation>Broken off: </translation>
    </message>
    <message>
        <source>Błąd !  </source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>Program modułu ethernetowego VORN  v.%1</source>
        <translation>VORN ethernet module program v.%1</translation>
    </message>
    <message>
        <source>Aktualna wersja programu %1.</source>
        <translation>Current program version %1.</translation>
    </message>
    <message>
        <source>Ładowana wersja programu (%1) jest nowszą wersją programu dla tego urządzenia !</source>
        <translation>The program version being loaded (%1) is a newer program version for this device.</translation>
    </message>
    <message>
        <source>Ładowana wersja programu (%1) nie jest nowszą wersją programu dla tego urządzenia !</source>
        <translation>The program version being loaded (%1) is not a newer program version for this device.</translation>
    </message>
    <message>
        <source>Czy przeprowadzić programowanie ?</source>
        <translation>Program the device?</translation>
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
    <message>
        <source>„%1” nie jest plikiem</source>
        <translation>&quot;%1&quot; is no file</translation>
    </message>
    <message>
        <source>plik ma %1 B, więcej, niż może mieć pakiet (najwyżej %2 B)</source>
        <translation>the file is %1 bytes, larger than any package can be (at most %2 bytes)</translation>
    </message>
    <message>
        <source>pakiet kończy się wewnątrz 60-bajtowego nagłówka</source>
        <translation>the package ends inside its 60-byte header</translation>
    </message>
    <message>
        <source>bajt kontrolny nagłówka jest błędny</source>
        <translation>the header check byte is wrong</translation>
    </message>
    <message>
        <source>pakiet jest dla urządzenia typu „%1”, a ten program zapisuje typ %2</source>
        <translation>the package is for device type &quot;%1&quot;; this program writes device type %2</translation>
    </message>
    <message>
        <source>pakiet kończy się wewnątrz rekordu %1 (od bajtu %2)</source>
        <translation>the package ends inside record %1 at offset %2</translation>
    </message>
    <message>
        <source>bajt kontrolny rekordu %1 (od bajtu %2) jest błędny</source>
        <translation>the check byte of record %1 at offset %2 is wrong</translation>
    </message>
    <message>
        <source>rekord %1 (od bajtu %2) jest oznaczony jako ostatni, a po nim są następne</source>
        <translation>record %1 at offset %2 is marked as the last record but more records follow it</translation>
    </message>
    <message>
        <source>pakiet nie zawiera rekordów</source>
        <translation>the package holds no records</translation>
    </message>
    <message>
        <source>pakiet kończy się na rekordzie %1 (od bajtu %2), który nie jest oznaczony jako ostatni: pakiet jest ucięty</source>
        <translation>the package ends after record %1 at offset %2, which is not marked as the last record (the package is cut short)</translation>
    </message>
    <message>
        <source>nie ma takiego pliku</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>nie można go odczytać</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source>plik jest pusty</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>plik jest większy, niż taki plik może być</source>
        <translation>the file is larger than such a file can be</translation>
    </message>
    <message>
        <source>jego wiersze nie są wierszami tego formatu</source>
        <translation>its lines are not the lines of the format</translation>
    </message>
    <message>
        <source>wiersz danych nie jest zapisem base64</source>
        <translation>a data line is not base64</translation>
    </message>
    <message>
        <source>dane mają złą długość</source>
        <translation>its data has the wrong length</translation>
    </message>
    <message>
        <source>nieznany algorytm</source>
        <translation>an unknown algorithm</translation>
    </message>
    <message>
        <source>brak podpisu %1 (zaufane klucze: %2)</source>
        <translation>no signature %1 (trusted keys: %2)</translation>
    </message>
    <message>
        <source>podpisany kluczem %1, który nie jest zaufany (zaufane klucze: %2)</source>
        <translation>signed by key %1, which is not trusted (trusted keys: %2)</translation>
    </message>
    <message>
        <source>podpis kluczem %1 nie pasuje do pakietu: pakiet został zmieniony albo to podpis innego pliku</source>
        <translation>the signature by key %1 does not match the package: the package was changed, or it is the signature of another file</translation>
    </message>
    <message>
        <source>zaufany komentarz podpisu nie jest tym, który podpisał klucz %1</source>
        <translation>the signature&apos;s trusted comment is not the one key %1 signed</translation>
    </message>
    <message>
        <source>nie udało się uruchomić biblioteki kryptograficznej (libgcrypt), a ustawiono zaufany klucz</source>
        <translation>the cryptography library (libgcrypt) could not be started, and a key is trusted</translation>
    </message>
    <message>
        <source>zaufany klucz %1 nie jest kluczem publicznym minisign: %2</source>
        <translation>the trusted key %1 is no minisign public key: %2</translation>
    </message>
    <message>
        <source>%1 nie jest podpisem minisign: %2</source>
        <translation>%1 is no minisign signature: %2</translation>
    </message>
    <message>
        <source>podpis sprawdzony: klucz %1, zaufany komentarz „%2”</source>
        <translation>signature verified: key %1, trusted comment &quot;%2&quot;</translation>
    </message>
    <message>
        <source>podpis nie sprawdzony: brak zaufanego klucza (klucz %1)</source>
        <translation>signature not checked: no trusted key (key %1)</translation>
    </message>
    <message>
        <source>PODPIS NIE SPRAWDZONY, zapis mimo to (--allow-unsigned): %1</source>
        <translation>SIGNATURE NOT VERIFIED, written all the same (--allow-unsigned): %1</translation>
    </message>
    <message>
        <source>Pakiet nie jest podpisany zaufanym kluczem producenta</source>
        <translation>The package is not signed with a trusted maker&apos;s key</translation>
    </message>
    <message>
        <source>system: „%1”</source>
        <translation>system: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>to nie jest plik (to folder, FIFO albo urządzenie)</source>
        <translation>it is no file (a folder, a FIFO or a device)</translation>
    </message>
    <message>
        <source>to nie jest klucz, którym można sprawdzić podpis (jego bajty nie są punktem Ed25519)</source>
        <translation>it is no key a signature can be checked with (its bytes are no Ed25519 point)</translation>
    </message>
    <message>
        <source>może go zmienić ktoś inny niż administrator</source>
        <translation>others than the administrator may change it</translation>
    </message>
    <message>
        <source>nie można odczytać folderu zaufanych kluczy %1: %2</source>
        <translation>the trusted key folder %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>w folderach zaufanych kluczy nie ma klucza, któremu można zaufać: %1</source>
        <translation>the trusted key folders hold no key that may be trusted: %1</translation>
    </message>
    <message>
        <source>pominięte w folderach kluczy: %1</source>
        <translation>passed over in the key folders: %1</translation>
    </message>
    <message>
        <source>bajt NUL</source>
        <translation>a NUL byte</translation>
    </message>
    <message>
        <source>wierszy: %1, a powinno być %2</source>
        <translation>%1 lines where %2 belong</translation>
    </message>
    <message>
        <source>pierwszy wiersz nie zaczyna się od „untrusted comment: ”</source>
        <translation>the first line is no “untrusted comment: ”</translation>
    </message>
    <message>
        <source>trzeci wiersz nie zaczyna się od „trusted comment: ”</source>
        <translation>the third line is no “trusted comment: ”</translation>
    </message>
    <message>
        <source>bajtów: %1, a powinno być %2</source>
        <translation>%1 bytes where %2 belong</translation>
    </message>
    <message>
        <source>Czy napewno przerwać proces programowania ?
Przerwanie programowania spowoduje, że urządzenie nie będzie działać !</source>
        <translation>Do you really want to break off the programming?
Breaking off the programming will leave the device not working!</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>%1 %2 (pakiet wbudowany %3)</source>
        <translation>%1 %2 (built-in package %3)</translation>
    </message>
    <message>
        <source>zapisuje ten pakiet zamiast wbudowanego</source>
        <translation>writes this package instead of the built-in one</translation>
    </message>
    <message>
        <source>ufa temu kluczowi publicznemu minisign (można podać kilka razy): zapisywany
jest tylko pakiet z jego podpisem (pakiet.bin.minisig obok pakietu)</source>
        <translation>trusts this minisign public key (may be given more than once): only a package
it signed is written (package.bin.minisig beside the package)</translation>
    </message>
    <message>
        <source>port wybrany na początku (COMn)</source>
        <translation>the port chosen at the start (COMn)</translation>
    </message>
    <message>
        <source>dodaje do listy port, którego system nie wylicza</source>
        <translation>puts a port the system does not list into the list</translation>
    </message>
    <message>
        <source>ustawia moduł symulowany w programie: kreatora można wypróbować bez modułu,
przewodu i sterownika, w tempie do oglądania (prawdziwy zapis trwający 80 s
i więcej w około 20 s); --fast-demo z pełną szybkością</source>
        <translation>presets a module simulated inside the program: the wizard can be tried
without a module, a cable or a driver, at a pace a watcher can follow (a real
run of 80 s and more in about 20 s); --fast-demo runs it at full speed</translation>
    </message>
    <message>
        <source>zapisuje obraz okna na kroku portu i kończy</source>
        <translation>saves a picture of the window at the port step and ends</translation>
    </message>
    <message>
        <source>język okna (domyślnie: język systemu)</source>
        <translation>the window&apos;s language (by default the system&apos;s)</translation>
    </message>
    <message>
        <source>stanowisko serwisowe zamiast kreatora: kafelek na każdy adapter, moduł po
module na każdym (vornflash --bench --help mówi więcej)</source>
        <translation>the service bench instead of the wizard: a tile for each adapter, module after
module on each (vornflash --bench --help tells more)</translation>
    </message>
    <message>
        <source>Kreator, który zapisuje program (firmware) do modułu VORN przez łącze szeregowe.</source>
        <translation>The wizard that writes firmware into the VORN module over a serial line.</translation>
    </message>
</context>
</TS>
