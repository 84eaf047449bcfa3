/* Number to text without the C library's printf (which would cost ROM). */
#ifndef CARTFOLIO_VIEWER_TEXT_FORMAT_H
#define CARTFOLIO_VIEWER_TEXT_FORMAT_H

/* Appends the decimal digits of value at out; returns the new end (NUL set). */
char *append_number(char *out, unsigned value);
/* Appends text at out; returns the new end (NUL set). */
char *append_text(char *out, const char *text);

#endif
