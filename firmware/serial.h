/* The serial line to the PC: bytes in by interrupt into a ring, so that none
 * is lost while the link runs; bytes out through a second ring, sent by
 * interrupt; and the frames of bridge_protocol.h with their CRC-8. */
#ifndef ZEMBRIT_BRIDGE_SERIAL_H
#define ZEMBRIT_BRIDGE_SERIAL_H

#include <stdbool.h>
#include <stdint.h>

/* Bytes the ring of received bytes holds at most. */
#define SERIAL_RX_CAPACITY 1023u

void serial_init(void);

/* Received bytes waiting in the ring. */
uint16_t serial_available(void);
/* The received byte `offset` places after the next one, without taking it;
 * `offset` < serial_available(). */
uint8_t serial_peek(uint16_t offset);
/* Waits, asleep, until `count` received bytes wait in the ring. */
void serial_wait_for(uint16_t count);
/* Takes the next received byte, waiting for it. */
uint8_t serial_take(void);
/* Whether bytes were lost because the ring was full (and forgets it). */
bool serial_overrun(void);

/* The CRC-8 of the frames, one byte further. */
uint8_t crc8(uint8_t crc, uint8_t byte);

/* Sends a frame: frame_begin, `length` calls of frame_byte, frame_end. */
void frame_begin(uint8_t type, uint8_t length);
void frame_byte(uint8_t byte);
void frame_u16(uint16_t value);
void frame_u32(uint32_t value);
void frame_end(void);

#endif
