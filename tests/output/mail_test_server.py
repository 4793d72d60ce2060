"""A real SMTP server for the mail tests (aiosmtpd), on 127.0.0.1.

Usage: mail_test_server.py OUT_DIR [REJECT,ADDRESSES] [USER PASSWORD] [OPTION...]

Prints the port it listens on, then serves until SIGTERM. Every accepted
message is written to OUT_DIR/msg-NNNN.txt as
    CONN <connection number>
    FROM <envelope sender>
    RCPT <recipient>          (one line each)
    <blank line>
    <the message as received>
and every connection adds a line to OUT_DIR/connections.
Recipients listed in REJECT are refused with 550. With USER and PASSWORD the
server offers AUTH and writes one line per login to OUT_DIR/logins.
Options:
    --refuse-data=A,B   messages to these recipients are read whole and then
                        refused with 554, as a content filter does
    --refuse-greeting   every connection is greeted with 554 and closed
    --drop-at-mail      the connection is closed, without a reply, at MAIL FROM
"""
import asyncio
import os
import signal
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def address_set(text):
    return {a.strip().lower() for a in text.split(",") if a.strip()}


args = [a for a in sys.argv[1:] if not a.startswith("--")]
options = dict(a[2:].partition("=")[::2] for a in sys.argv[1:] if a.startswith("--"))
out_dir = args[0]
reject = address_set(args[1] if len(args) > 1 else "")
user = args[2].encode() if len(args) > 3 else None
password = args[3].encode() if len(args) > 3 else None
refuse_data = address_set(options.get("refuse-data", ""))
counters = {"conn": 0, "msg": 0}


def write_atomic(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.rename(tmp, path)


class Handler:
    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if "drop-at-mail" in options:
            server.transport.close()
            return "421 4.3.0 Closing"  # never reaches the client: the connection is gone
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in reject:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(r.lower() in refuse_data for r in envelope.rcpt_tos):
            return "554 5.7.1 Message refused by content filter"
        counters["msg"] += 1
        head = "CONN %d\nFROM %s\n" % (session.conn_number, envelope.mail_from)
        head += "".join("RCPT %s\n" % r for r in envelope.rcpt_tos) + "\n"
        write_atomic(os.path.join(out_dir, "msg-%04d.txt" % counters["msg"]), head.encode() + envelope.original_content)
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == user and auth_data.password == password
    with open(os.path.join(out_dir, "logins"), "a") as f:
        f.write("%s %s\n" % (mechanism, "ok" if ok else "refused"))
    return AuthResult(success=ok, handled=False)


def count_connection():
    counters["conn"] += 1
    with open(os.path.join(out_dir, "connections"), "a") as f:
        f.write("%d\n" % counters["conn"])


class RefusingGreeting(asyncio.Protocol):
    def connection_made(self, transport):
        count_connection()
        transport.write(b"554 5.3.2 No SMTP service here\r\n")
        transport.close()


class CountingSMTP(SMTP):
    def connection_made(self, transport):
        count_connection()
        self.session_conn_number = counters["conn"]
        super().connection_made(transport)
        self.session.conn_number = self.session_conn_number


def factory():
    if "refuse-greeting" in options:
        return RefusingGreeting()
    if user is not None:
        return CountingSMTP(Handler(), authenticator=authenticator, auth_require_tls=False, auth_required=True)
    return CountingSMTP(Handler())


loop = asyncio.new_event_loop()
asyncio.set_event_loop(loop)
server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
print(server.sockets[0].getsockname()[1], flush=True)
loop.add_signal_handler(signal.SIGTERM, loop.stop)
loop.run_forever()
server.close()
