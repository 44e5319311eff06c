/* The Zembrit bridge's serial protocol: the frames between the PC and the
 * board that runs the parallel-port link at the cable's pins.
 *
 * This header is C (avr-gcc builds the firmware with it) and is included by
 * the PC's bridge port too, so both ends read the same numbers.
 *
 * The line: 1,000,000 baud, 8 data bits, no parity, 1 stop bit. 16 MHz
 * divides it exactly (UBRR 0, normal speed: 16 samples a bit, no rate error),
 * the boards' USB-serial chips (CH340, FT232R, ATmega16U2) are documented for
 * it, and at 10 bits a byte it moves 100,000 bytes a second, more than the
 * far end's pace on a parallel port.
 *
 * A frame: BRIDGE_SYNC, type, length (0..255), `length` payload bytes, then
 * a CRC-8 (polynomial 0x07, initial 0x00, no reflection: avr-libc's
 * _crc8_ccitt_update) over type, length and payload. Numbers of more than one
 * byte are little-endian.
 *
 * Opening: the board sends BRIDGE_READY when its firmware starts (an Arduino
 * resets when its serial line is opened) and again in answer to
 * BRIDGE_HELLO. Its payload: BRIDGE_PROTOCOL_VERSION, then the text
 * BRIDGE_NAME (without its end byte).
 *
 * One request at a time; the board answers each with exactly one final frame
 * (BRIDGE_DONE, BRIDGE_VALUE, BRIDGE_WAIT_FAILED or BRIDGE_ERROR), after
 * whatever BRIDGE_CREDIT and BRIDGE_DATA frames the request brings.
 *
 *   HELLO                  -> READY
 *   SYNC                   -> DONE | WAIT_FAILED       the synchronising exchange
 *   SEND  count:u16        -> CREDIT..., DONE | WAIT_FAILED | ERROR
 *         the PC then sends the bytes in DATA frames of BRIDGE_DATA_MAX
 *         bytes each, the last frame the rest, never more frames in all than
 *         the board has granted by CREDIT frames (CREDIT frames:u8, the
 *         first at once). The board checks each frame whole, puts its bytes
 *         on the wire with the toggling strobe, the phase taken from its
 *         control lines as a PC takes it from its control register, and
 *         grants more as its buffer drains. After WAIT_FAILED or ERROR the
 *         board drops DATA frames until the next request; a request that
 *         comes instead of a DATA frame ends the SEND with ERROR
 *         (BRIDGE_ERROR_UNEXPECTED) and is then answered.
 *   RECEIVE count:u16      -> DATA..., DONE | WAIT_FAILED
 *         bytes four bits at a time, each sent on as soon as it is whole: a
 *         DATA frame announces min(count left, BRIDGE_DATA_MAX) bytes and its
 *         bytes follow as they arrive. When a wait fails inside a frame, the
 *         frame is completed with 0x00 bytes that are not data; WAIT_FAILED
 *         says how many bytes of the transfer were received.
 *   CLEAR                  -> DONE                      data lines to 0x00
 *   READ_REG  reg:u8       -> VALUE value:u8            reg 0 data, 1 status, 2 control
 *   WRITE_REG reg:u8 v:u8  -> DONE
 *
 * DONE's payload after SYNC, SEND and RECEIVE: bytes:u16 (the transfer's
 * bytes; for SYNC the synchronising bytes the far end took), waits:u32
 * (waits run), reads:u32 (pin reads of all waits), longest:u32 (reads of the
 * longest wait). After CLEAR and WRITE_REG it is empty.
 *
 * WAIT_FAILED's payload: step:u8 (BRIDGE_STEP_...), reg:u8, mask:u8,
 * wanted:u8 (1 waited for a bit of mask set, 0 for every bit clear),
 * last:u8 (the register's value at the last read, in the PC's register
 * layout), reads:u32 (BRIDGE_WAIT_LIMIT), bytes:u16 (bytes of the transfer
 * done before the failed wait).
 *
 * ERROR's payload: code:u8 (BRIDGE_ERROR_...), then the type of the frame
 * that caused it (0 when none could be read).
 */
#ifndef ZEMBRIT_BRIDGE_PROTOCOL_H
#define ZEMBRIT_BRIDGE_PROTOCOL_H

#define BRIDGE_BAUD 1000000UL
#define BRIDGE_PROTOCOL_VERSION 1
#define BRIDGE_NAME "ZEMBRIT BRIDGE"

#define BRIDGE_SYNC 0x5A
#define BRIDGE_PAYLOAD_MAX 255
/* The most data bytes in one board-to-PC DATA frame while receiving. */
#define BRIDGE_DATA_MAX 64

/* A wait gives up after this many pin reads, as the PC's link does. */
#define BRIDGE_WAIT_LIMIT 800000UL

/* Requests, PC to board. */
#define BRIDGE_HELLO 0x01
#define BRIDGE_SYNC_LINK 0x02
#define BRIDGE_SEND 0x03
#define BRIDGE_RECEIVE 0x04
#define BRIDGE_CLEAR 0x05
#define BRIDGE_READ_REG 0x06
#define BRIDGE_WRITE_REG 0x07
/* Data of a SEND, PC to board; and of a RECEIVE, board to PC. */
#define BRIDGE_DATA 0x10

/* Answers, board to PC. */
#define BRIDGE_READY 0x81
#define BRIDGE_DONE 0x82
#define BRIDGE_VALUE 0x83
#define BRIDGE_CREDIT 0x84
#define BRIDGE_WAIT_FAILED 0x85
#define BRIDGE_ERROR 0x86

/* The wait that failed. */
#define BRIDGE_STEP_SYNC_IDLE 1     /* SELECTIN clear before the first byte */
#define BRIDGE_STEP_SYNC_ACK 2      /* SELECTIN set: a synchronising byte taken */
#define BRIDGE_STEP_SYNC_RELEASE 3  /* SELECTIN clear again */
#define BRIDGE_STEP_SEND_ACK 4      /* AUTOFEED follows STROBE */
#define BRIDGE_STEP_RECEIVE_LOW 5   /* BUSY set: the low nibble */
#define BRIDGE_STEP_RECEIVE_HIGH 6  /* BUSY clear: the high nibble */

/* Faults of the serial line seen by the board. */
#define BRIDGE_ERROR_CHECKSUM 1     /* a frame's CRC did not match */
#define BRIDGE_ERROR_UNKNOWN 2      /* a type the board does not know */
#define BRIDGE_ERROR_LENGTH 3       /* a payload of the wrong length */
#define BRIDGE_ERROR_OVERRUN 4      /* more DATA than granted, or bytes lost */
#define BRIDGE_ERROR_UNEXPECTED 5   /* a request where a SEND waited for DATA */
#define BRIDGE_ERROR_ARGUMENT 6     /* a register number out of range */

#endif
