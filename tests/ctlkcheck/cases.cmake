add_golden(ctlkcheck ctlkcheck verdicts noformula refused prompt eof)
add_generated_golden(ctlkcheck ctlkcheck deep)
