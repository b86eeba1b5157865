/* A plain C program over the shared library: every public header compiles as C, and a few
   functions of the memory, string, temporary-file and value families work through them. */
#include "AllPublicHeaders.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

/* Runs four groups of checks from main, each calling one set of library functions with known input
   and comparing the results. A failed check prints its place and adds to this shared counter
   without stopping the program, so one run can report several failures. Inside a group the calls
   build on each other, while the groups share nothing but the counter. main turns a nonzero count
   into exit status 1. */
static int failures = 0;

/* The do/while wrapper makes the macro a single statement. The condition is evaluated once, and
   execution goes on after a failure. */
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);               \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

static void memoryFamily(void) {
    /* Starting at -1 means the comparison with 33 passes only if the call stores the size. */
    VOK_Size size = -1;
    unsigned char *block = (unsigned char *)VOK_Mem_AllocateMemClear(33);
    CHECK(block != NULL);
    CHECK(VOK_Mem_GetMemSize(block, &size) == 0 && size == 33);
    /* The null test is repeated because a failed CHECK does not stop the function. */
    CHECK(block != NULL && block[0] == 0 && block[32] == 0);
    VOK_Mem_FreeMem(block);

    VokHandle h = Vok_Mem_NewHandle(4);
    CHECK(h != NULL);
    /* Four bytes include the terminator, so the strcmp after the resize can read the text. */
    memcpy(*h, "abc", 4);
    CHECK(Vok_Mem_HLock(h) == 0);
    CHECK(Vok_Mem_SetHandleSize(h, 4096) == 0);
    CHECK((Vok_Mem_HGetState(h) & VOK_kHandleStateLocked) != 0);
    CHECK(strcmp(*h, "abc") == 0);
    Vok_Mem_DisposeHandle(h);
}

static void stringFamily(void) {
    char buf[16];
    unsigned char pstr[] = {3, 'U', 'S', 'B', 0};
    int32_t number = 0;
    /* There is no terminator here: the length byte 3 alone marks the end of "-42". */
    unsigned char digits[] = {3, '-', '4', '2'};
    CHECK(VOK_Utl_strlen("abc") == 3);
    /* The first difference is at index 2, so the expected result is 0 - 'c', or -99, not just a
       negative sign. */
    CHECK(VOK_Utl_strcmp("ab", "abc") == -'c');
    /* Both calls return a pointer to the terminator. After "Bri" that is buf + 3, so subtracting 3
       gives strcat the start of buf. */
    CHECK(*VOK_Utl_strcat(VOK_Utl_strcpy(buf, "Bri") - 3, "vo") == '\0');
    CHECK(strcmp(buf, "Brivo") == 0);
    CHECK(strcmp(VOK_Utl_p2cstr(pstr), "USB") == 0);
    VOK_Utl_StringToNum(digits, &number);
    CHECK(number == -42);

    VOK_ValueRef s = VOK_ValStringCreate("Rendezvous");
    unsigned char out[32];
    CHECK(VOK_Utl_CFStringGetPascalString(s, out, sizeof out, VOK_kStringEncodingUTF8) == 1);
    CHECK(out[0] == 10 && memcmp(out + 1, "Rendezvous", 10) == 0);
    VOK_ValueRef a = VOK_ValArrayCreate();
    VOK_ValArrayAppend(a, s);
    VOK_ValueRef copy = VOK_Utl_CFArrayCreateCopy(a);
    CHECK(VOK_ValArrayGetCount(copy) == 1);
    VOK_Utl_CFArrayRelease(copy);
    VOK_Utl_CFArrayRelease(a);
    VOK_ValRelease(s);
}

static void tempFamily(void) {
    char name[64];
    unsigned char pname[65];
    VokTempFile *ctx = NULL;
    uint32_t count = 5;
    uint32_t size = 0;
    char back[8] = {0};
    int n = snprintf(name, sizeof name, "brivo-cheader-%ld", (long)getpid());
    /* A length byte precedes the characters, and no terminator is copied. */
    pname[0] = (unsigned char)n;
    memcpy(pname + 1, name, (size_t)n);
    CHECK(VOK_Utl_TempInitialize(&ctx, pname) == 0);
    if (ctx == NULL) {
        return;
    }
    CHECK(ctx->exists == 0);
    CHECK(VOK_Utl_TempCreate(ctx) == 0);
    /* count goes in as the bytes offered and comes back as the bytes written. */
    CHECK(VOK_Utl_TempWrite(ctx, &count, "hello") == 0 && count == 5);
    CHECK(VOK_Utl_TempFileGetSize(ctx, &size) == 0 && size == 5);
    /* Without the rewind the read would not start at the first byte written. */
    CHECK(VOK_Utl_TempFileRewind(ctx) == 0);
    count = 5;
    CHECK(VOK_Utl_TempRead(ctx, &count, back) == 0 && strcmp(back, "hello") == 0);
    CHECK(VOK_Utl_TempFileDelete(ctx) == 0);
}

static void messageAndCacheFamilies(void) {
    VOK_ValueRef shortText = NULL;
    VOK_PrintSettingsRef settings = VOK_PrintSettingsCreate();
    VokPDEInfo *pane = NULL;
    VOK_PMTicketRef ticket = NULL;
    CHECK(VOK_Msg_GetErrMsg(VOK_kErrBadArgument, &shortText, NULL) == VOK_kErrParam);
    dspErrAlert_ForINFO(0); /* shows nothing and starts nothing */
    closeGetPrinterInfoWindow();
    CHECK(VOK_INF_PDEInitialize(settings, NULL, NULL, &pane) == 0);
    CHECK(pane != NULL && pane->stamp == 0 && pane->infoTicket == NULL);
    CHECK(VOK_INF_PDETerminate(NULL, NULL, pane) == 0);
    CHECK(VOK_INF_GetPrinterInfoTicketFromCaches("ipp://host/x", &ticket) == VOK_kErrNoCacheRule);
    CHECK(ticket == NULL);
    VOK_PrintSettingsRelease(settings);
}

int main(void) {
    memoryFamily();
    stringFamily();
    tempFamily();
    messageAndCacheFamilies();
    if (failures != 0) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    printf("all checks passed\n");
    return 0;
}
