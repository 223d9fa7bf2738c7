/* A qemu-user TCG plugin for bench/qemu_insns.sh: counts the guest
 * instructions each thread runs (in qemu-user each thread is a vCPU of its
 * own, numbered as it starts: 0 is the program's first thread) and writes,
 * when the program ends, one line "thread N: COUNT" per thread that ran
 * any. Each translated block adds its instruction count to its thread's
 * slot as it runs; a slot is written by its own thread alone. Built with
 * the qemu-plugin.h of the installed qemu-user's own source, so that the
 * plugin API versions match. */
#include <qemu-plugin.h>

#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>

QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;

enum { MAX_THREADS = 1024 };

/* Padded to a cache line each, so that the threads do not share one. */
static struct {
    uint64_t count;
    char padding[56];
} counts[MAX_THREADS];

static void block_ran(unsigned int vcpu_index, void *instructions)
{
    if (vcpu_index < MAX_THREADS) counts[vcpu_index].count += (uint64_t)(uintptr_t)instructions;
}

static void block_translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb)
{
    (void)id;
    qemu_plugin_register_vcpu_tb_exec_cb(tb, block_ran, QEMU_PLUGIN_CB_NO_REGS,
                                         (void *)(uintptr_t)qemu_plugin_tb_n_insns(tb));
}

static void program_ended(qemu_plugin_id_t id, void *unused)
{
    (void)id;
    (void)unused;
    for (unsigned thread = 0; thread < MAX_THREADS; ++thread) {
        if (counts[thread].count == 0) continue;
        char line[64];
        snprintf(line, sizeof line, "thread %u: %" PRIu64 "\n", thread, counts[thread].count);
        qemu_plugin_outs(line);
    }
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc, char **argv)
{
    (void)info;
    (void)argc;
    (void)argv;
    qemu_plugin_register_vcpu_tb_trans_cb(id, block_translated);
    qemu_plugin_register_atexit_cb(id, program_ended, NULL);
    return 0;
}
