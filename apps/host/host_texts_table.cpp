// The host's texts: a key and the built-in Polish text each. The English ones are in the
// [host] section of lang/en.ini under the same keys; a text added here gets its English there
// (the translation coverage test fails until it has, or when the conversions differ).
#include "host_texts.h"

#include <iterator>

namespace host {
namespace {

// Each key must be unique, since the lookup map keeps only the first entry of a duplicate key. A
// text's printf conversions, flags and width included, are the contract with translations. For
// example, ParameterLine gives "%-20s%s%d%s", so a translation using plain %s for the first field
// is ignored and the Polish is shown. The conversions also fix argument types for callers, such as
// size_t for %zu in SummaryMore and double for %g in StoppedAfter. Adjacent string literals in one
// entry are joined by the compiler into one text.
constexpr HostText kTexts[] = {
    {"OpConnectionTest",
     "test połączenia"},
    {"OpExport",
     "eksport"},
    {"OpAutoExport",
     "eksport automatyczny"},
    {"OpFunction",
     "funkcja dodatkowa"},
    {"OpOther",
     "operacja"},
    {"OpStarted",
     "%s (operacja %d, flagi %d)\n"},
    {"ResultCode",
     "Kod wyniku: %d\n"},
    {"WaitingForTurn",
     "czekam na inną operację na %s\n"},
    {"SaveNotRequested",
     "  zapis wyniku: sterownik o niego nie prosił\n"},
    {"SaveStored",
     "  zapis wyniku: zapisany\n"},
    {"SaveRefused",
     "  zapis wyniku: odmówiony przez program (--refuse-save)\n"},
    {"OutcomeTitle",
     "\n"
         "Wynik\n"},
    {"OutcomeFailed",
     "  %s: nieudana; sterownik zgłosił wiersze błędów: %d\n"},
    {"OutcomeNoErrors",
     "  %s: sterownik nie zgłosił błędów\n"},
    {"OutcomeLastMessage",
     "  ostatni komunikat sterownika: %s%s%s\n"},
    {"FilesWrittenNone",
     "  zapisane pliki: brak\n"},
    {"FilesWritten",
     "  zapisane pliki:\n"},
    {"LibraryType",
     "Typ biblioteki: %d (%s)\n"},
    {"LibraryTypeScale",
     "sterownik wagi: eksportuje towary do wag"},
    {"LibraryTypeOther",
     "typ nieznany temu programowi"},
    {"Properties",
     "Właściwości:\n"},
    {"PropertyMaker",
     "producent"},
    {"PropertyDriver",
     "sterownik"},
    {"PropertyNotes",
     "uwagi"},
    {"PropertyFlag",
     "flaga"},
    {"FlagSet",
     "ustawiona"},
    {"FlagNotSet",
     "nieustawiona"},
    {"ParameterGroup",
     "Parametry, grupa %d:\n"},
    {"ParameterLine",
     "  %-20s %s (typ %d), domyślnie %s\n"},
    {"ParameterInEffect",
     "      obowiązuje: %s  (%s)\n"},
    {"ParameterExtra",
     "      dodatkowo: \"%s\" \"%s\" %d\n"},
    {"AdditionalFunctions",
     "Funkcje dodatkowe:\n"},
    {"LanguageLine",
     "Język: %s, %s (wybrany przez %s)\n"},
    {"LanguageBuiltIn",
     "wbudowany"},
    {"LanguageFrom",
     "z pliku %s"},
    {"LanguageNoLocale",
     "brak LC_ALL, LC_MESSAGES i LANG"},
    {"TypeText",
     "tekst"},
    {"TypeOffered",
     "tekst z proponowanymi wartościami"},
    {"TypeNumber",
     "liczba"},
    {"TypeDirectory",
     "katalog"},
    {"TypeChoice",
     "wybór"},
    {"TypeOther",
     "inny"},
    {"SummaryTitle",
     "\n"
         "Podsumowanie\n"},
    {"SummaryGoods",
     "  towary w kasa.exp: %d\n"},
    {"SummaryNoResult",
     "  nie zapisano pliku wyniku (wynik.exp)\n"},
    {"SummaryReported",
     "  towary zgłoszone w wynik.exp: %d (DOD %d, AKT %d, CEN %d, USU %d"},
    {"SummaryOtherAction",
     ", inne %d"},
    {"SummarySent",
     "wysłane do wagi (wiersze rekordów oznaczone przez DibalCom)"},
    {"SummaryWritten",
     "rekordy zapisane w dibal.exp, niewysłane (bez DibalCom)"},
    {"SummaryWithoutRecord",
     "zgłoszone jako zrobione bez rekordu"},
    {"SummaryNotReported",
     "niezgłoszone"},
    {"SummaryMore",
     "    ... i jeszcze %zu\n"},
    {"ReasonNotMarked",
     "DibalCom nie oznaczył jego rekordów jako wysłanych"},
    {"ReasonNotForScale",
     "nie dla tej wagi"},
    {"Incomplete",
     "eksport nie doprowadził każdego towaru do wagi: niezgłoszone (zatrzymane lub utracone): %zu, zapisane, lecz niewysłane: %zu\n"},
    {"NoneForScale",
     "ostrzeżenie: żaden z towarów (%d) nie był dla tej wagi: każdy zgłoszony towar zrobiono bez rekordu; sprawdź ustawienia kodów wagi (DibalKodyKD, DibalKodPocz, DibalKodKonc) i szablony\n"},
    {"StoppedBy",
     "zatrzymano %s\n"},
    {"StopCtrlBreak",
     "klawiszami Ctrl-Break"},
    {"StopSigterm",
     "sygnałem SIGTERM"},
    {"StopSighup",
     "sygnałem SIGHUP"},
    {"StopCtrlC",
     "klawiszami Ctrl-C"},
    {"StoppedAfter",
     "zatrzymano po %g s (--timeout) podczas operacji '%s' na etapie: %s\n"},
    {"NoMessageYet",
     "(jeszcze bez komunikatu)"},
    {"StoppedWaiting",
     "zatrzymano podczas czekania na inną operację na %s\n"},
    {"JournalWarning",
     "ostrzeżenie: %s\n"},
    {"ExchangeMissing",
     "%skatalog wymiany %s nie istnieje; utwórz go albo ustaw w [host] exchange katalog, w którym jest kasa.exp"},
    {"ExchangeNotCp1250",
     "%skatalog wymiany %s zawiera znak, którego nie da się zapisać w Windows-1250; użyj katalogu, którego nazwa go nie ma"},
    {"ExchangeTooLong",
     "%sścieżka katalogu wymiany dłuższa niż %d bajtów; użyj krótszej"},
    {"ExportFileUnreadable",
     "%snie można odczytać pliku eksportu %s: %s; niech program zaplecza go tam zapisze albo wskaż w [host] exchange jego katalog"},
    {"IsADirectory",
     "to katalog"},
    {"NoSuchFile",
     "nie ma takiego pliku"},
    {"NoPermission",
     "brak uprawnień"},
    {"NoDibalCom",
     "%skatalog DibalCom %s nie zawiera dibalcom.exe, którego wymaga wybrany port; ustaw DibalKatalogDrv na katalog DibalCom"},
    {"TemplateNotCp1250",
     "szablon %s zawiera znak, którego nie da się zapisać w Windows-1250; zapisz go samymi cyframi i literami szablonu"},
    {"NotRegistered",
     "sterownik nie zarejestrował biblioteki\n"},
    {"StaleResult",
     "nie można usunąć wcześniejszego pliku wyniku %swynik.exp (%s); zostałby wzięty za wynik tego eksportu\n"},
    {"DemoMissing",
     "pokaz potrzebuje zainstalowanego przykładowego kasa.exp i zastępcy DibalCom, a brak %s\n"},
    {"DemoNoDir",
     "nie można przygotować katalogu pokazu %s\n"},
    {"DemoNone",
     "(brak)"},
    {"CannotWrite",
     "nie można zapisać %s\n"},
    {"DemoStart",
     "Katalog pokazu %s: exchange/kasa.exp, dibalcom/dibalcom.exe (zastępca DibalCom),\n"
         "demo.ini. Eksportuję tam.\n"
         "\n"},
    {"DemoEnd",
     "\n"
         "Pliki pokazu zostają w %s: exchange/wynik.exp to wynik, dibalcom/dibal.exp to rekordy.\n"
         "Ponowne uruchomienie: skalnix-host export --config %s\n"},
    {"DemoIniComment",
     "; Zapisany przez skalnix-host demo: eksport przez zastępcę DibalCom na COM1.\n"},
    {"UsageHint",
     "Pomoc: 'skalnix-host %s--help'.\n"},
    {"NeedsValue",
     "%s wymaga wartości"},
    {"BadTimeout",
     "--timeout oczekuje dodatniej liczby sekund, podano '%s'"},
    {"BadJournal",
     "--journal oczekuje pliku albo - (bez dziennika)"},
    {"UnknownOption",
     "nieznana opcja %s%s"},
    {"NoCommand",
     "nie podano polecenia"},
    {"UnknownCommand",
     "nieznane polecenie '%s'%s"},
    {"UnexpectedArgument",
     "nieoczekiwany argument '%s'"},
    {"NoHelpOn",
     "brak pomocy dla '%s'%s"},
    {"MissingArgument",
     "brak argumentu polecenia '%s'"},
    {"NotWholeNumber",
     "'%s' nie jest liczbą całkowitą"},
    {"AutoBelongs",
     "--auto dotyczy tylko polecenia export"},
    {"TimeoutBelongs",
     "--timeout dotyczy tylko poleceń uruchamiających operację"},
    {"JournalBelongs",
     "--journal dotyczy tylko poleceń export, test, function i op"},
    {"DidYouMean",
     " (czy chodziło o '%s'?)"},
    {"HelpTimeout",
     "  --timeout SEKUNDY  zatrzymuje operację po tym czasie (kod wyjścia 124)\n"},
    {"HelpJournal",
     "  --journal ŚCIEŻKA  dopisuje wiersz przebiegu do tego dziennika (- bez dziennika;\n"
         "                     domyślnie skalnix-host.journal w katalogu wymiany)\n"},
    {"HelpExitStatuses",
     "\n"
         "Kod wyjścia:\n"
         "  0    powodzenie\n"
         "  1    operacja zgłosiła wiersze błędów\n"
         "  2    błąd wywołania lub konfiguracji; nic nie uruchomiono\n"
         "  3    nie udało się wczytać sterownika lub uruchomić operacji\n"
         "  4    eksport się zakończył, lecz nie każdy towar dla wagi do niej dotarł: towary\n"
         "       zatrzymane lub niezgłoszone, rekordy zapisane, lecz niewysłane przez DibalCom,\n"
         "       albo żaden towar nie był dla tej wagi (wszystkie bez rekordu, z ostrzeżeniem)\n"
         "  5    test: ta seria wag nie ma testu połączenia; niczego nie sprawdzono\n"
         "  6    check: są uwagi do poprawienia, po jednej w wierszu\n"
         "  124  zatrzymany przez --timeout\n"
         "  129  zatrzymany sygnałem SIGHUP\n"
         "  130  zatrzymany klawiszami Ctrl-C (SIGINT)\n"
         "  143  zatrzymany sygnałem SIGTERM (Ctrl-Break w Windows)\n"
         "Pierwsze Ctrl-C, SIGTERM lub SIGHUP prosi sterownik o zatrzymanie: polecenie, którego\n"
         "DibalCom nie przyjął, zostaje wycofane, a podsumowanie zapisane. Drugie kończy program od razu.\n"},
    {"HelpOptions",
     "Opcje:\n"
         "  --driver ŚCIEŻKA   biblioteka sterownika (domyślnie ta obok tego programu)\n"
         "  --config PLIK      plik INI z ustawieniami [host] i [driver]\n"
         "  --set NAZWA=WART   ustawia parametr sterownika (można powtarzać; ma pierwszeństwo przed plikiem)\n"
         "  --lang NAZWA       język: en, pl lub plik tłumaczenia (domyślnie według locale)\n"
         "  --exchange KATALOG katalog wymiany (ma pierwszeństwo przed plikiem)\n"
         "  --help             ta pomoc\n"
         "  --version          wersja programu\n"},
    {"HelpInfo",
     "użycie: skalnix-host info [opcje]\n"
         "\n"
         "Pokazuje typ biblioteki, właściwości sterownika, każdy parametr konfiguracji z jego\n"
         "typem, opisem, wartością domyślną i tekstami listy oraz funkcje dodatkowe.\n"
         "\n"},
    {"HelpExport",
     "użycie: skalnix-host export [--auto] [--dry-run] [--refuse-save] [opcje]\n"
         "\n"
         "Eksportuje towary z kasa.exp w katalogu wymiany do wagi (operacja -2; z --auto\n"
         "eksport automatyczny -5), po czym podsumowuje wynik.exp. Ctrl-C, SIGTERM lub SIGHUP\n"
         "prosi sterownik o zatrzymanie.\n"
         "\n"
         "  --auto             uruchamia eksport automatyczny: sterownik przekazuje DibalCom\n"
         "                     polecenie i czeka, aż DibalCom je przyjmie i zgłosi wynik (do 300 s,\n"
         "                     z wierszem licznika w czasie czekania; plik lub potok dostaje jeden\n"
         "                     na pięć sekund); całe czekanie ogranicza --timeout\n"
         "  --dry-run          przygotowuje rekordy w nowym katalogu roboczym (jego nazwa jest\n"
         "                     wypisywana) z kopii kasa.exp i je podsumowuje, bez uruchamiania\n"
         "                     DibalCom i bez zmiany wynik.exp\n"
         "  --refuse-save      odmawia zapisu wyniku, gdy sterownik o niego prosi\n"},
    {"HelpTest",
     "użycie: skalnix-host test [opcje]\n"
         "\n"
         "Uruchamia test połączenia (operacja -1). Gdy seria wag go nie ma, mówi o tym\n"
         "i kończy się kodem 5.\n"
         "\n"},
    {"HelpFunction",
     "użycie: skalnix-host function N [opcje]\n"
         "\n"
         "Uruchamia funkcję dodatkową N (operacja -8); wymienia je `info`.\n"
         "\n"},
    {"HelpOp",
     "użycie: skalnix-host op KOD [--refuse-save] [opcje]\n"
         "\n"
         "Uruchamia operację o podanym kodzie (na przykład -3).\n"
         "\n"},
    {"HelpDemo",
     "użycie: skalnix-host demo [opcje]\n"
         "\n"
         "Tworzy katalog roboczy z przykładowym kasa.exp i zastępcą DibalCom, eksportuje tam\n"
         "przez zastępcę na COM1 i zostawia katalog (jego nazwa jest wypisywana) z dibal.exp\n"
         "i wynik.exp.\n"
         "\n"},
    {"HelpMain",
     "użycie: skalnix-host POLECENIE [opcje]\n"
         "\n"
         "Uruchamia sterownik wagi tak, jak robi to program zaplecza.\n"
         "\n"
         "Polecenia:\n"
         "  info            opisuje sterownik i jego parametry\n"
         "  check           sprawdza konfigurację i kasa.exp bez eksportu\n"
         "  export          eksportuje towary do wagi\n"
         "  test            testuje połączenie\n"
         "  function N      uruchamia funkcję dodatkową N\n"
         "  op KOD          uruchamia operację o dowolnym kodzie\n"
         "  demo            eksportuje przykładowe towary w katalogu roboczym\n"
         "  help POLECENIE  pomoc do jednego polecenia\n"
         "\n"},
    {"SettingsOutsideSections",
     "%s: wiersz %d: ustawienia należą do [host] lub [driver]"},
    {"UnknownHostSetting",
     "%s: wiersz %d: nieznane ustawienie programu '%s'"},
    {"BadSet",
     "--set oczekuje NAZWA=WARTOŚĆ, podano '%s'"},
    {"OriginHostDefault",
     "domyślne programu"},
    {"OriginDriverDefault",
     "domyślne sterownika"},
    {"UnknownParameter",
     "%snieznany parametr sterownika '%s'%s; wymienia je `skalnix-host info`"},
    {"ValueNotCp1250",
     "%s%s zawiera znak, którego nie da się zapisać w Windows-1250"},
    {"ValueControl",
     "%s%s zawiera znak sterujący (kod %d); wartość parametru to jeden wiersz tekstu"},
    {"NotAChoice",
     "%s%s nie jest wyborem parametru %s; przyjmuje tekst z listy lub jego numer: %s"},
    {"NotANumber",
     "%s%s nie jest liczbą całkowitą; %s przyjmuje liczbę całkowitą od %d do %d"},
    {"DirNotCp1250",
     "%s%s to katalog \"%s\", który zawiera znak, którego nie da się zapisać w Windows-1250"},
    {"ValueTooLong",
     "%s%s ma bajtów: %zu; przyjmuje najwyżej %d"},
    {"IniUnterminated",
     "wiersz %d: niezamknięty nagłówek sekcji"},
    {"IniExpectedKey",
     "wiersz %d: oczekiwano klucz=wartość"},
    {"IniIsDirectory",
     "%s to katalog, a nie plik INI"},
    {"NotRegularFile",
     "%s nie jest zwykłym plikiem"},
    {"CannotRead",
     "nie można odczytać %s"},
    {"IniTooLarge",
     "%s ma więcej bajtów niż %s"},
    {"CannotReadToEnd",
     "nie można odczytać %s do końca"},
    {"TextOutsideModule",
     "%s: wiersz %d: tekst poza sekcją [moduł]"},
    {"NoTranslation",
     "brak zainstalowanego tłumaczenia '%s' (szukano w: %s)"},
    {"Nowhere",
     "nigdzie"},
    {"CannotLoad",
     "nie można wczytać %s%s"},
    {"LoadErrorCode",
     " (błąd %s)"},
    {"LacksExports",
     "%s nie ma funkcji: %s"},
    {"JournalCannotOpen",
     "nie można otworzyć dziennika %s: %s"},
    {"JournalCannotLock",
     "nie można zablokować dziennika %s: %s"},
    {"JournalCannotRead",
     "nie można odczytać dziennika %s: %s"},
    {"JournalCannotWrite",
     "nie można zapisać dziennika %s: %s"},
    {"JournalNotRegular",
     "dziennik %s nie jest zwykłym plikiem"},
    {"JournalRenamed",
     "inne programy ciągle przemianowywały dziennik %s"},
    {"SystemError",
     "błąd %s"},
    {"HelpJson",
     "  --json PLIK        zapisuje podsumowanie przebiegu jako JSON do PLIKU (- na standardowe\n"
         "                     wyjście; reszta wyjścia idzie wtedy na standardowe wyjście błędów);\n"
         "                     układ opisuje docs/summary.schema.json, każdy towar według wyniku\n"},
    {"HelpCheck",
     "użycie: skalnix-host check --config PLIK [opcje]\n"
         "\n"
         "Sprawdza konfigurację bez eksportu: jej wartości, katalog wymiany i katalog DibalCom\n"
         "oraz prawa tego użytkownika do nich, program DibalCom, urządzenie szeregowe za portem COM\n"
         "i kasa.exp: sterownik czyta go w katalogu roboczym, co pokazuje, ile ma wierszy towarów\n"
         "i ile z nich sterownik by zatrzymał lub nie umiałby odczytać. Każda uwaga to jeden wiersz\n"
         "mówiący, co zrobić. Nic nie jest zapisywane poza katalogiem roboczym, który zostaje\n"
         "usunięty; wiersz dziennika nie jest dopisywany.\n"
         "\n"},
    {"DryRunBelongs",
     "--dry-run dotyczy tylko polecenia export"},
    {"JsonBelongs",
     "--json dotyczy tylko poleceń export, test, function i op"},
    {"BadJson",
     "--json oczekuje pliku albo - (standardowe wyjście)"},
    {"ExchangeNoRights",
     "%sten użytkownik nie może zapisywać w katalogu wymiany %s; nadaj mu prawo zapisu albo uruchom program jako właściciel katalogu"},
    {"DriverDirMissing",
     "%skatalog DibalCom %s nie istnieje i eksport by go utworzył; sprawdź pisownię DibalKatalogDrv albo utwórz katalog"},
    {"DriverDirNoRights",
     "%sten użytkownik nie może zapisywać w katalogu DibalCom %s; nadaj mu prawo zapisu"},
    {"SerialDeviceMissing",
     "%sport %s to urządzenie %s, które %s; podłącz port szeregowy wagi albo ustaw SKALNIX_%s na to urządzenie"},
    {"DeviceMissing",
     "nie istnieje"},
    {"DeviceNotCharacter",
     "nie jest urządzeniem znakowym"},
    {"DeviceNoRights",
     "jest niedostępne do odczytu i zapisu dla tego użytkownika"},
    {"UnreadableLine",
     "%s: wiersz %ld%s jest nieczytelny%s: %s; popraw ten wiersz w programie zaplecza i wyeksportuj ponownie"},
    {"UnreadableField",
     ", pole %ld"},
    {"UnreadableGoods",
     " (towar PLU %s, kod %s)"},
    {"GoodsKeptBack",
     "sterownik zatrzymałby lub nie zgłosiłby towarów: %zu z %d w %s, pierwszy: %s; popraw te towary w programie zaplecza albo ustawienia, które je odrzucają"},
    {"NoGoodsForTheScale",
     "żaden z towarów nie jest dla tej wagi; sprawdź ustawienia kodów wagi (DibalKodyKD, DibalKodPocz, DibalKodKonc) i szablony"},
    {"DryRunScratchFailed",
     "nie można przygotować katalogu roboczego dla przebiegu próbnego: %s"},
    {"DryRunDone",
     "przebieg próbny: rekordy są w %s; DibalCom nie był uruchamiany, a %s pozostał nietknięty\n"},
    {"JsonToStdoutFailed",
     "nie można zapisać podsumowania JSON na standardowe wyjście: %s"},
    {"JsonWriteFailed",
     "nie można zapisać podsumowania JSON %s: %s"},
    {"JsonRenameFailed",
     "nie można umieścić podsumowania JSON pod nazwą %s: %s"},
    {"NoScratchDir",
     "nie udało się utworzyć żadnego katalogu w katalogu tymczasowym"},
    {"ScratchNotMade",
     "%s: nie można go utworzyć"},
    {"ScratchPathUnfit",
     "%s: tej ścieżki nie da się przekazać sterownikowi"},
    {"CheckHeading",
     "Sprawdzam %s\n"},
    {"CheckCommandLine",
     "ustawienia z wiersza poleceń"},
    {"CheckNoWindowFile",
     "nie można utworzyć pliku na okno przebiegu próbnego w %s"},
    {"CheckStopped",
     "przebieg próbny sprawdzenia zatrzymano po %g s (--timeout)\n"},
    {"CheckExportWouldFail",
     "eksport by się nie udał: %s"},
    {"CheckFinding",
     "uwaga: %s\n"},
    {"CheckGoods",
     "kasa.exp: wierszy towarów: %d, w tym takich, które sterownik by zatrzymał lub nie zgłosił: %zu\n"},
    {"CheckClean",
     "brak uwag: konfiguracja jest gotowa do eksportu\n"},
    {"CheckFindings",
     "uwagi do poprawienia przed eksportem: %zu\n"},
    {"NoConnectionTest",
     "  test połączenia: ta seria wag nie ma testu połączenia; niczego nie sprawdzono\n"},
};

}  // namespace

// Hands out the static table, so every key and text pointer is valid for the whole run, in the
// array's order.
const HostText* HostTexts(size_t& count) {
    // std::size counts the entries at compile time, so an added entry is counted with no other
    // change.
    count = std::size(kTexts);
    return kTexts;
}

}  // namespace host
