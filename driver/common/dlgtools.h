/*
 * Dialog helpers of the setup dialogs (check marks, numbers in controls, the
 * validation of a numeric edit field) and the driver's text routines.
 */
#ifndef SCANR_DLGTOOLS_H
#define SCANR_DLGTOOLS_H

#include <cstddef>
#include <cstdint>

#include "pixplat/api.h"

/* Size of the text buffers that keep the number last shown in an edit
 * field: any 16-bit value with its sign and terminator fits. */
#define DLG_TEXT_SIZE 12

/* The characters a numeric field of the mode dialogs takes. */
#define EDIT_NUMBER_CHARS 4

/* Kinds of number for DoEditText. */
#define EDIT_INTEGER 1 /* digits with an optional leading "-" */
#define EDIT_DECIMAL 5 /* digits with one "."; the value kept is x 100 */

/* The control that takes the focus after an edit field has been checked. */
#define EDIT_NEXT_FOCUS 900

/* Checks the numeric edit field id when it has lost the focus (notification
 * EN_KILLFOCUS; every other notification is ignored). Reads at most maxlen
 * characters; a text that is not a number of the kind, or whose value lies
 * outside min..max, is replaced by the previous text kept in text (a buffer
 * of DLG_TEXT_SIZE) with a beep. A good number is kept in text, its value
 * stored in *target, and the focus goes to control 900. Returns 0. */
int DoEditText(HWND dlg, HWND edit, WORD notification, int id, char* text, int16_t* target,
               int type, int maxlen, int min, int max);

/* Flips *flag (1 when the button had no check mark, else 0) and sets the
 * button's check mark from it. */
void Toggle(HWND dlg, int id, int16_t* flag);
/* Sets the check mark of the button to flag != 0. */
void SetCheck(HWND dlg, int id, int flag);
/* Shows the decimal value in the control. */
void ShowNumber(HWND dlg, long value, int id);
/* Shows the decimal value in the edit field id and keeps its text in text
 * (a buffer of DLG_TEXT_SIZE), the number last shown there. */
void ShowEditNumber(HWND dlg, int id, long value, char* text);
/* Shows value in the edit field edit_id (keeping its text in text), lets
 * the field take EDIT_NUMBER_CHARS characters, and gives the scroll bar
 * scroll_id the range min..max and the value. */
void SetNumberField(HWND dlg, int edit_id, int scroll_id, int16_t value, int min, int max,
                    char* text);
/* One step of a value that a scroll bar moves: SB_LINEUP raises it by 1,
 * SB_LINEDOWN lowers it by 1, each within min..max (a beep and no change at
 * the ends); the new value is shown in the edit field edit_id. Other codes
 * change nothing. */
void StepNumber(HWND dlg, WPARAM code, int16_t* value, int min, int max, int edit_id, char* text);

/* The digits of text read from the last character backwards, each as
 * (character AND 0x0F) x 10^k; a leading "-" negates. Nothing else is
 * checked; the value wraps to 16 bits. */
int16_t myatoi(const char* text);
/* A decimal text with at most one ".": the digits before it weigh
 * 10^(n-1) .. 10^0, those after it 0.1, 0.01, ... */
double myatopd(const char* text);
/* Formats value with a fixed count of decimals (0..9) into buf of size
 * bytes. Returns the length, or 0 with buf empty when it does not fit. */
int pdtos(double value, int digits, char* buf, size_t size);
/* The count of leading characters of text that occur in allowed. */
int lstrspn(const char* text, const char* allowed);
/* The text after its leading "0" characters. */
const char* repoint(const char* text);
/* The two 5-character numbers at positions 0 and 6 of text (as the scanner
 * reports sizes, "00200 00320"), leading zeros skipped, read by myatoi. A
 * field that the text does not reach reads as 0. */
void TranslateN(const char* text, int16_t* first, int16_t* second);

/* Texts with decimal numbers between them, built in send_buf (cut at its
 * size) and returned. The texts may themselves point into send_buf. */
char* sint(const char* text, long n);
char* sintp(const char* text, long n, const char* text2);
char* sint2(const char* text, long n, const char* text2, long m);
char* sint3p(const char* text, long n, const char* t2, long m, const char* t3, long k,
             const char* t4);

#endif
