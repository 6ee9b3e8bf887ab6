/* minimal_host.c - the smallest host of the Skalnix driver: loads it, lists its parameters,
 * registers the callbacks, runs one export and prints the lines of the operation window.
 *
 *   minimal_host DRIVER EXCHANGE_DIR [VALUES]
 *
 * DRIVER is libskalnix.so.0 / skalnix.dll, EXCHANGE_DIR holds kasa.exp and gets wynik.exp (it
 * must end with a path separator). VALUES holds NAME=VALUE lines (';' starts a comment) that
 * override the parameters' defaults; a choice parameter takes the position of its list text:
 *   DibalPort=1
 *   DibalKatalogDrv=/opt/dibalcom/
 * Exit status: 0 when the window got no error line, 1 when it did, 2 when nothing ran.
 * Build: cc minimal_host.c $(pkg-config --cflags skalnix) -ldl -o minimal_host */
#include <stdio.h>
#include <string.h>
#if defined(_WIN32)
#  include <windows.h>
#  define LOAD(path) ((void*)LoadLibraryA(path))
#  define FIND(lib, name) ((void*)GetProcAddress((HMODULE)(lib), name))
#else
#  include <dlfcn.h>
#  define LOAD(path) dlopen(path, RTLD_NOW)
#  define FIND(lib, name) dlsym(lib, name)
#endif
#include <targodll.h>

#define MAX_PARAMS 64
#define MAX_TEMPLATES 16
static char names[MAX_PARAMS][TARGODLL_BUFSIZE], values[MAX_PARAMS][TARGODLL_BUFSIZE];
static char templates[MAX_TEMPLATES][TARGODLL_BUFSIZE];
static int param_count, template_count, error_lines;
static const char* exchange_dir;

/* Copies `text` into a buffer of `size` bytes, always terminated. */
static void copy_text(char* buf, int size, const char* text) {
    snprintf(buf, (size_t)size, "%s", text);
}

/* Callback 6: every parameter the driver asks for has a value, its default at least. */
static int TARGO_CALL parameter_value(int host, int op, const char* name, char* value) {
    int i;
    (void)host; (void)op;
    for (i = 0; i < param_count; ++i)
        if (strcmp(names[i], name) == 0) copy_text(value, TARGODLL_BUFSIZE, values[i]);
    return 0;
}

/* Callback 11: the exchange directory. */
static int TARGO_CALL operation_info(int host, int op, int* v1, int* v2, char* t1, char* t2,
                                     char* dir) {
    (void)host; (void)op; (void)v1; (void)v2; (void)t1; (void)t2;
    copy_text(dir, TARGODLL_DIRSIZE, exchange_dir);
    return 0;
}

/* Callbacks 12 and 13: one printed line per window line (13 would overwrite the last one). */
static void print_line(const char* how, int kind, const char* text) {
    static const char* kinds[] = {"info", "warning", "error"};
    char line[TARGODLL_BUFSIZE];
    char* status;
    copy_text(line, sizeof line, text);
    if ((status = strchr(line, TARGO_STATUS_SEPARATOR)) != NULL) *status = '|';
    printf("%s %s: %s\n", how, kind >= 0 && kind <= 2 ? kinds[kind] : "?", line);
    if (kind == TARGO_MSG_ERROR) ++error_lines;
}
static int TARGO_CALL add_message(int host, int op, int kind, const char* text) {
    (void)host; (void)op;
    print_line("window", kind, text);
    return 0;
}
static int TARGO_CALL replace_message(int host, int op, int kind, const char* text) {
    (void)host; (void)op;
    print_line("replace", kind, text);
    return 0;
}

/* Callback 14: template `index`; 0 ends the list. */
static int TARGO_CALL list_item(int host, int op, int index, char* item) {
    (void)host; (void)op;
    if (index < 0 || index >= template_count) return 0;
    copy_text(item, TARGODLL_BUFSIZE, templates[index]);
    return 1;
}

/* Callback 5: never stop. Callback 16: the result is taken as stored. */
static int TARGO_CALL never_stop(int host, int op) { (void)host; (void)op; return 0; }
static int TARGO_CALL result_stored(int host, int op) { (void)host; (void)op; return 1; }

/* Overrides the defaults from NAME=VALUE lines. */
static void read_values(const char* path) {
    char line[2 * TARGODLL_BUFSIZE];
    FILE* file = fopen(path, "r");
    int i;
    if (file == NULL) { perror(path); return; }
    while (fgets(line, sizeof line, file) != NULL) {
        char* eq = strchr(line, '=');
        if (line[0] == ';' || eq == NULL) continue;
        *eq = '\0';
        eq[strcspn(eq + 1, "\r\n") + 1] = '\0';
        if (strcmp(line, "template") == 0 && template_count < MAX_TEMPLATES)
            copy_text(templates[template_count++], TARGODLL_BUFSIZE, eq + 1);
        for (i = 0; i < param_count; ++i)
            if (strcmp(names[i], line) == 0) copy_text(values[i], TARGODLL_BUFSIZE, eq + 1);
    }
    fclose(file);
}

int main(int argc, char** argv) {
    void* lib;
    int group, index, type, session = 0;
    char description[TARGODLL_BUFSIZE], unused1[TARGODLL_BUFSIZE], unused2[TARGODLL_BUFSIZE];
    char session_text[TARGODLL_BUFSIZE] = "";
    HTARGODLLLIB handle;
    if (argc < 3) { fprintf(stderr, "usage: %s DRIVER EXCHANGE_DIR [VALUES]\n", argv[0]); return 2; }
    exchange_dir = argv[2];
    if ((lib = LOAD(argv[1])) == NULL) { fprintf(stderr, "cannot load %s\n", argv[1]); return 2; }

#define ENTRY(name) name##_fn = (name##_type)FIND(lib, #name)
    typedef int(TARGO_CALL* TargoDLLParametr_type)(int, int, char*, char*, char*, char*, char*, int*);
    typedef HTARGODLLLIB(TARGO_CALL* TargoDLLRejestrujBiblioteke_type)(int, int, int, HTARGOWND);
    typedef void(TARGO_CALL* TargoDLLRejestrujCallback_type)(HTARGODLLLIB, void*, int);
    typedef int(TARGO_CALL* TargoDLLSerKasOperacja_type)(HTARGODLLLIB, int, int*, char*, int, int);
    typedef void(TARGO_CALL* TargoDLLZwolnijBiblioteke_type)(HTARGODLLLIB);
    TargoDLLParametr_type ENTRY(TargoDLLParametr);
    TargoDLLRejestrujBiblioteke_type ENTRY(TargoDLLRejestrujBiblioteke);
    TargoDLLRejestrujCallback_type ENTRY(TargoDLLRejestrujCallback);
    TargoDLLSerKasOperacja_type ENTRY(TargoDLLSerKasOperacja);
    TargoDLLZwolnijBiblioteke_type ENTRY(TargoDLLZwolnijBiblioteke);
    if (!TargoDLLParametr_fn || !TargoDLLRejestrujBiblioteke_fn || !TargoDLLRejestrujCallback_fn ||
        !TargoDLLSerKasOperacja_fn || !TargoDLLZwolnijBiblioteke_fn) {
        fprintf(stderr, "%s is not a Targo driver\n", argv[1]);
        return 2;
    }

    /* The parameters of both groups, each list ends with type 0. Texts are Windows-1250. */
    for (group = 101; group <= 102; ++group)
        for (index = 0; param_count < MAX_PARAMS; ++index, ++param_count) {
            type = TargoDLLParametr_fn(group, index, names[param_count], description,
                                       values[param_count], unused1, unused2, NULL);
            if (type == 0) break;
            printf("parameter %s (type %d) = \"%s\": %s\n", names[param_count], type,
                   values[param_count], description);
        }
    if (argc > 3) read_values(argv[3]);

    handle = TargoDLLRejestrujBiblioteke_fn(1, 0, 0, NULL);
    if (handle == NULL) { fprintf(stderr, "the driver registered no library\n"); return 2; }
    TargoDLLRejestrujCallback_fn(handle, (void*)parameter_value, TARGO_CB_PARAMETER);
    TargoDLLRejestrujCallback_fn(handle, (void*)operation_info, TARGO_CB_OPERATION_INFO);
    TargoDLLRejestrujCallback_fn(handle, (void*)add_message, TARGO_CB_ADD_MESSAGE);
    TargoDLLRejestrujCallback_fn(handle, (void*)replace_message, TARGO_CB_REPLACE_MESSAGE);
    TargoDLLRejestrujCallback_fn(handle, (void*)list_item, TARGO_CB_LIST_ITEM);
    TargoDLLRejestrujCallback_fn(handle, (void*)never_stop, TARGO_CB_BREAK_QUERY);
    TargoDLLRejestrujCallback_fn(handle, (void*)result_stored, TARGO_CB_SAVE_RESULT);

    /* The answer is 0 after success and failure alike: the window lines tell. */
    TargoDLLSerKasOperacja_fn(handle, 1, &session, session_text, TARGO_OP_EXPORT, 0);
    TargoDLLZwolnijBiblioteke_fn(handle);
    printf("export %s\n", error_lines == 0 ? "done" : "failed");
    return error_lines == 0 ? 0 : 1;
}
