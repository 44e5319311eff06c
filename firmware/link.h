/* The parallel-port link at the board's pins, step for step as a PC runs it
 * on its port's registers: the synchronising exchange, bytes sent with the
 * toggling strobe, bytes received four bits at a time, the data lines
 * cleared. Levels are register bits, as the PC reads and writes them
 * (bridge_pins.h turns them into pin levels).
 *
 * Each wait is a loop of pin reads with no delay that gives up after
 * BRIDGE_WAIT_LIMIT reads; the operation then stops where it is, and
 * link_failure says which wait failed. */
#ifndef ZEMBRIT_BRIDGE_LINK_H
#define ZEMBRIT_BRIDGE_LINK_H

#include <stdbool.h>
#include <stdint.h>

struct link_stats {
    uint16_t bytes;   /* bytes of the transfer done */
    uint32_t waits;   /* waits run */
    uint32_t reads;   /* pin reads of all waits */
    uint32_t longest; /* reads of the longest wait */
};

struct link_failure {
    uint8_t step;   /* BRIDGE_STEP_... */
    uint8_t reg;    /* BRIDGE_REG_STATUS or BRIDGE_REG_CONTROL */
    uint8_t mask;   /* the bits waited on */
    uint8_t wanted; /* 1: a bit of mask set; 0: every bit clear */
    uint8_t last;   /* the register at the last read */
};

extern struct link_stats link_stats;
extern struct link_failure link_failure;

/* Pins as a PC's port after power-up: data 0x00, control 0x04 (every
 * control line released), status lines as inputs with pull-ups. */
void link_init(void);

/* Single register accesses. A read of status or control is one pin read. */
uint8_t link_read(uint8_t reg);
void link_write(uint8_t reg, uint8_t value);

/* The transfers. Each clears link_stats first; false when a wait failed. */
bool link_synchronize(void);
/* A send: link_send_begin reads the strobe phase from the control lines,
 * then link_send_byte puts each byte on the wire. */
void link_send_begin(void);
bool link_send_byte(uint8_t byte);
/* A receive: link_receive_begin sets D7, then each link_receive_byte takes
 * one byte. */
void link_receive_begin(void);
bool link_receive_byte(uint8_t* byte);
/* Sets link_stats.waits from the bytes done (waits_per_byte each, and
 * more_waits besides) and settles link_stats.longest; before a DONE. */
void link_finish_stats(uint8_t waits_per_byte, uint8_t more_waits);
/* Data lines to 0x00. */
void link_clear_data(void);

#endif
