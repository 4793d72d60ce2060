"""The bare baseline of bench/mail_export.cpp: Python's smtplib sending
messages on one connection.

Usage: smtplib_client.py HOST PORT FOLDER

FOLDER holds the messages as the test server (tests/output/mail_test_server.py)
wrote them: CONN, FROM and RCPT lines, a blank line, the message. They are
sent in name order over one connection, which is closed with QUIT. Prints the
seconds from the connection's start to the end of QUIT.
"""
import os
import smtplib
import sys
import time

host, port, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]
messages = []
for name in sorted(os.listdir(folder)):
    with open(os.path.join(folder, name), "rb") as f:
        head, _, data = f.read().partition(b"\n\n")
    lines = head.decode().split("\n")
    sender = next(line[5:] for line in lines if line.startswith("FROM "))
    recipients = [line[5:] for line in lines if line.startswith("RCPT ")]
    messages.append((sender, recipients, data))

start = time.perf_counter()
client = smtplib.SMTP(host, port)
for sender, recipients, data in messages:
    client.sendmail(sender, recipients, data)
client.quit()
print("%.6f" % (time.perf_counter() - start))
